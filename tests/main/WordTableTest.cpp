// The shared word table as the main screen serves it: rows for a letter group or the whole
// catalogue, a fresh cell per row, long words shrunk on phones only, selection logged.
#include "MainScreenFixture.h"
#include "ui/widgets/MyTableViewCell.h"
#include "vocabulary/WordCatalogue.h"

namespace lexivo::testing {
namespace {

// Asks the controller for the cell directly, so the table needs no layout and the answer depends
// on selectedGroupIndex at the moment of the call. Tests that care about the group set it first.
// The result is null if the controller hands back another cell type.
std::shared_ptr<MyTableViewCell> cellAt(ViewController& vc, NSInteger row) {
    auto cell = vc.tableViewCellForRowAtIndexPath(*sharedWordTable(), NSIndexPath::indexPathForRow(row, 0));
    return std::dynamic_pointer_cast<MyTableViewCell>(cell);
}

// The row of an English word within its letter group.
NSInteger rowOf(std::size_t group, std::string_view english) {
    const auto& words = WordCatalogue::englishGroups()[group];
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] == english) return static_cast<NSInteger>(i);
    // Records the failure and carries on, so the 0 returned next merely keeps an already failed
    // test running.
    ADD_FAILURE() << english << " not in group " << group;
    return 0;
}

TEST_F(MainScreenTest, RowsFollowTheSelectedGroup) {
    auto vc = load(375, 667);
    // Group 26 and the out-of-range 1000 both give the whole catalogue. Rows count from 0: A fills
    // rows 0 to 219 of it, so row 220 is B's first word, and row 11 of Q's 12 is its last.
    const struct {
        NSInteger group;
        NSInteger rows;
        NSInteger row;
        const char* english;
        const char* spanish;
    } cases[] = {
        {0, 220, 0, "abandon", "abandonar"},   {24, 1, 0, "zone", "zona"},       {16, 12, 11, "quote", "citar"},
        {26, 2999, 0, "abandon", "abandonar"}, {26, 2999, 2998, "zone", "zona"}, {26, 2999, 220, "baby", "bebé"},
        {1000, 2999, 1311, "I", "yo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        selectedGroupIndex = c.group;
        EXPECT_EQ(vc->tableViewNumberOfRowsInSection(*sharedWordTable(), 0), c.rows);
        auto cell = cellAt(*vc, c.row);
        // Stops the test here, because the next lines dereference the cell.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->EnglishName->text(), c.english);
        EXPECT_EQ(cell->DeutschName->text(), c.spanish);
        EXPECT_EQ(cell->reuseIdentifier(), std::optional<std::string>("MyCell"));
    }
    // 25 and negative values name nothing: an empty table rather than a read past the catalogue.
    for (NSInteger nothing : {25L, -1L}) {
        selectedGroupIndex = nothing;
        EXPECT_EQ(vc->tableViewNumberOfRowsInSection(*sharedWordTable(), 0), 0) << nothing;
    }
}

TEST_F(MainScreenTest, EveryRowGetsAFreshCell) {
    auto vc = load(375, 667);
    auto first = cellAt(*vc, 3);
    auto second = cellAt(*vc, 3);
    // Both cells are still held, so the second cannot have been given the address of a freed first
    // one.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->EnglishName->text(), second->EnglishName->text());
}

TEST_F(MainScreenTest, LongWordsShrinkOnPhonesOnly) {
    const UIFont small = UIFont::fontWithName("Avenir-Medium", 12);
    const struct {
        double width;
        bool shrinks;
    } screens[] = {{375, true}, {320, true}, {699, true}, {700, false}, {768, false}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.width);
        resetScreenMetrics();
        auto vc = load(screen.width, 1024);
        // Taken from a cell made without the controller, so it is the font a cell has before any
        // shrinking.
        const auto plainFont =
            create<MyTableViewCell>(UITableViewCellStyle::Default, std::nullopt)->EnglishName->font();
        selectedGroupIndex = 18;  // S
        // Each label is judged by its own text: the English has 5 characters and keeps its font,
        // while the Spanish has 23 and shrinks.
        auto shrug = cellAt(*vc, rowOf(18, "shrug"));
        EXPECT_EQ(shrug->DeutschName->text(), "encogimiento de hombros");
        EXPECT_EQ(shrug->DeutschName->font() == small, screen.shrinks);
        EXPECT_EQ(shrug->EnglishName->font(), plainFont);
        // Short words keep the cell's font everywhere.
        auto sacred = cellAt(*vc, 0);
        EXPECT_EQ(sacred->DeutschName->font(), plainFont);
    }
}

TEST_F(MainScreenTest, LengthsCountCharactersNotBytes) {
    auto vc = load(375, 667);
    // Stands in for the lists behind group 26. The limit lies between 17 and 18 characters;
    // counting bytes would wrongly shrink the 17-character Spanish word, which takes 34.
    listedEnglish() = {"abcdefghijklmnopq", "abcdefghijklmnopqr"};
    listedSpanish() = {"ááááááááááááááááá", "áááááááááááááááááá"};  // 17 and 18 characters, 34 and 36 bytes
    selectedGroupIndex = 26;
    const UIFont small = UIFont::fontWithName("Avenir-Medium", 12);
    auto seventeen = cellAt(*vc, 0);
    auto eighteen = cellAt(*vc, 1);
    EXPECT_NE(seventeen->DeutschName->font(), small);
    EXPECT_NE(seventeen->EnglishName->font(), small);
    EXPECT_EQ(eighteen->DeutschName->font(), small);
    EXPECT_EQ(eighteen->EnglishName->font(), small);
}

TEST_F(MainScreenTest, SelectingARowLogsItsNumberAndNothingElse) {
    auto vc = load(375, 667);
    selectedGroupIndex = 26;
    // Show the table as the word group panel does and tap its sixth row.
    auto table = sharedWordTable();
    vc->view()->addSubview(table);
    table->reloadData();
    table->layoutIfNeeded();
    // Emptied after loading and layout, since the check below compares the whole log.
    log.clear();
    const CGRect row = table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(5, 0));
    // The row's rectangle is in the table's coordinates, so the table's own y is added to reach
    // the point to tap.
    window->tap(CGPointMake(100, table->frame().y + CGRectGetMidY(row)));
    settle();
    EXPECT_EQ(log.systemLogLines(), std::vector<std::string>{"Num: 5"});
    EXPECT_TRUE(log.consoleLines().empty());
    ASSERT_TRUE(table->indexPathForSelectedRow().has_value());
    EXPECT_EQ(table->indexPathForSelectedRow()->row, 5);
    EXPECT_EQ(selectedGroupIndex, 26);
}

}  // namespace
}  // namespace lexivo::testing
