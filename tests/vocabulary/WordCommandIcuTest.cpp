// `lexivo word` when ICU fails under it (memory running out): each word says it could not be
// read, the exit status is 1, and nothing is printed as a card.

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include <sstream>

#include "app/WordCommand.h"
#include "vocabulary/GrammarTables.h"
#include "vocabulary/UnicodeText.h"

namespace lexivo {
namespace {

TEST(WordCommandIcu, SaysTheWordCouldNotBeReadAndExitsOne) {
    ASSERT_NE(GrammarTables::shared(), nullptr) << GrammarTables::sharedProblem();  // read before ICU fails
    CLI::App app;
    const WordCommand command(app);
    app.parse("word agua casa", false);
    ASSERT_TRUE(command.selected());
    std::ostringstream out, err;
    int status = 0;
    {
        const UnicodeText::FailingForTest failing;
        status = command.run(out, err);
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("lexivo word: \"agua\" could not be read: ICU "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("lexivo word: \"casa\" could not be read: ICU "), std::string::npos) << err.str();

    std::ostringstream again, none;
    EXPECT_EQ(command.run(again, none), 0) << none.str();  // the same words once ICU works
    EXPECT_EQ(again.str().rfind("el agua  (noun, feminine)\n", 0), 0u) << again.str();
}

}  // namespace
}  // namespace lexivo
