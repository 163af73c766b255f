/*
 * Checks that the version script writes the app version into the text label on its own object,
 * with or without a leading v, and does nothing where there is no label.
 */
#include "utils/version_script.h"

#include "platform/game_object.h"
#include "platform/ui_text.h"
#include "tests/utils/utils_fixture.h"
#include "utils/app_version.h"

#include <gtest/gtest.h>

namespace {

using Vennic::Utils::VersionScript;

class VersionScriptTest : public vennic_test::UtilsFixture {};

TEST_F(VersionScriptTest, LabelShowsTheVersionWithOrWithoutTheLetterBeforeTheFirstFrame) {
    const std::string version(Vennic::Utils::kAppVersion);
    struct Case {
        bool vLetter;
        std::string shown;
    };
    for (const Case& c : {Case{true, "v" + version}, Case{false, version}}) {
        ark::GameObject* object = ark::GameObject::Create("Version");
        auto* label = object->AddComponent<ark::Text>();
        label->text = "placeholder";
        object->AddComponent<VersionScript>()->v_letter = c.vLetter;
        EXPECT_EQ(label->text, "placeholder");  // set in Start, after the fields are in place
        Frames(1);
        EXPECT_EQ(label->text, c.shown);
        // Removed and given a frame to go, so the next case starts without this object.
        ark::Destroy(object);
        Frames(1);
    }
}

TEST_F(VersionScriptTest, AnObjectWithoutALabelIsLeftAlone) {
    ark::GameObject::Create("Version")->AddComponent<VersionScript>()->v_letter = true;
    Frames(1);
    // The fixture collects log lines of every level, so a mere warning about the missing label
    // would fail this too.
    EXPECT_TRUE(lines.empty());
}

}  // namespace
