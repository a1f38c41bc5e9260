// refract-autobind: for each form template (all of "<resources>/Prefab/UIForm" by default)
// applies the naming rule to its objects, rewrites the template's bind list in order and
// writes "<out>/<Form>.BindComponents.h/.cpp". --check writes nothing and fails when a file
// would change (the committed files must be what the tool makes).
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "Extension/ComponentAutoBindTool/AutoBindCodeGenerator.h"
#include "engine/core/Log.h"

int main(int argc, char** argv)
{
    CLI::App app{"Writes the bind lists of form templates and their GetBindComponents files."};
    std::string resources = std::string(REFRACT_SOURCE_DIR) + "/data/Resources";
    std::string out = std::string(REFRACT_SOURCE_DIR) + "/game/UI/BindComponent";
    std::string formInclude = "UI/Form/{}.h";
    std::string headerInclude = "UI/BindComponent/{}.BindComponents.h";
    bool check = false;
    std::vector<std::string> forms;
    app.add_option("--resources", resources, "resource store folder holding Prefab/UIForm")->capture_default_str();
    app.add_option("--out", out, "folder of the generated files")->capture_default_str();
    app.add_option("--form-include", formInclude, "include path of a form's header; {} is the form")->capture_default_str();
    app.add_option("--header-include", headerInclude, "include path of the generated header; {} is the form")
        ->capture_default_str();
    app.add_flag("--check", check, "write nothing; fail when a file would change");
    app.add_option("forms", forms, "form names (default: every template of Prefab/UIForm)");
    CLI11_PARSE(app, argc, argv);

    if (forms.empty()) forms = AutoBindCodeGenerator::FormNames(resources);
    bool ok = true;
    int changedCount = 0;
    for (const std::string& form : forms) {
        std::vector<std::string> changed;
        std::vector<std::string> errors;
        {
            // The naming rule's own messages go to the console as they are logged.
            if (!AutoBindCodeGenerator::Regenerate(resources, out, form, formInclude, headerInclude, !check, changed, errors))
                ok = false;
        }
        for (const std::string& e : errors) std::cerr << form << ": " << e << "\n";
        for (const std::string& c : changed) std::cout << (check ? "would change " : "wrote ") << c << "\n";
        changedCount += static_cast<int>(changed.size());
    }
    if (check && changedCount > 0) ok = false;
    std::cout << forms.size() << " forms, " << changedCount << (check ? " files out of date" : " files written") << "\n";
    return ok ? 0 : 1;
}
