/*
 * Start builds the version text and stores it in the object's label, if there is one.
 */
#include "utils/version_script.h"

#include "platform/ui_text.h"
#include "utils/app_version.h"

namespace Vennic::Utils {

std::string VersionScript::VersionText(bool vLetter) {
    // The left operand is a plain char pointer, so + needs the std::string.
    return (vLetter ? "v" : "") + std::string(kAppVersion);
}

void VersionScript::Start() {
    if (ark::Text* label = GetComponent<ark::Text>()) label->text = VersionText(v_letter);
}

}  // namespace Vennic::Utils
