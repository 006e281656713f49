// Reading the data model file. Its names become SQL identifiers, so anything but plain names
// is refused.

#include <gtest/gtest.h>

#include "storage/NSManagedObjectModel.h"
#include "support/Resources.h"

namespace lexivo {
namespace {

TEST(ManagedObjectModelTest, TheShippedModelHasTheBestTimeEntity) {
    const auto file = resourcePath("Lexivo.momd");
    ASSERT_TRUE(file);
    NSError error;
    // The model is read with an empty second argument and an error to fill, so a failed read shows
    // its own description in the assertion below instead of a bare null.
    auto model = NSManagedObjectModel::initWithContentsOfURL(*file, {}, &error);
    ASSERT_TRUE(model) << error.description();
    auto entity = model->entityNamed("EntityData");
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->attributes, std::vector<std::string>{"minTime"});
}

TEST(ManagedObjectModelTest, ABadModelIsRefusedWithItsReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"{", "parse error"},
        {R"({"name": "Lexivo"})", "no \"entities\" list"},
        {R"({"entities": [{"name": "Entity\"; DROP TABLE x; --", "attributes": []}]})", "is not a plain identifier"},
        {R"({"entities": [{"name": "E", "attributes": [{"name": "min time", "type": "double"}]}]})", "is not a plain identifier"},
        {R"({"entities": [{"name": "E", "attributes": [{"name": "t", "type": "string"}]}]})", "only type \"double\""},
        {R"({"entities": [{"name": "E", "attributes": [{"name": "id", "type": "double"}]}]})", "reserved"},
        {R"({"entities": [{"name": "E"}, {"name": "E"}]})", "entity E twice"},
    };
    // Each text breaks one rule and the error code is the same for them all, so only the words
    // searched for in the description prove that the intended rule refused it.
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        NSError error;
        EXPECT_FALSE(NSManagedObjectModel::fromText(text, "test.momd", {}, &error));
        EXPECT_EQ(error.code(), NSFileReadCorruptFileError);
        EXPECT_NE(error.localizedDescription().find(reason), std::string::npos) << error.localizedDescription();
    }
}

TEST(ManagedObjectModelTest, TheFingerprintDependsOnWhatIsStoredOnly) {
    // A refused text yields a fixed string instead of a call on a null model, so a failed
    // comparison shows "(refused)" where a fingerprint was expected.
    auto fingerprint = [](const char* text) {
        auto model = NSManagedObjectModel::fromText(text, "test.momd", {});
        return model ? model->fingerprint() : std::string("(refused)");
    };
    const auto base = fingerprint(R"({"entities": [{"name": "E", "attributes": [
        {"name": "a", "type": "double"}, {"name": "b", "type": "double"}]}]})");
    // The model's name, the "about" and "class" entries and the order of a and b differ from the
    // base, while entity E still stores the same two doubles, so the fingerprint must not move.
    EXPECT_EQ(base, fingerprint(R"({"name": "Other", "about": "x", "entities": [{"name": "E", "class": "C",
        "attributes": [{"name": "b", "type": "double"}, {"name": "a", "type": "double"}]}]})"));
    // Leaving out b, or below renaming E to F with both attributes kept, changes what is stored
    // and so must change the fingerprint.
    EXPECT_NE(base, fingerprint(R"({"entities": [{"name": "E", "attributes": [{"name": "a", "type": "double"}]}]})"));
    EXPECT_NE(base, fingerprint(R"({"entities": [{"name": "F", "attributes": [
        {"name": "a", "type": "double"}, {"name": "b", "type": "double"}]}]})"));
}

}  // namespace
}  // namespace lexivo
