// The authoring step of the binding (tools/autobind and its regeneration test): applies the
// naming rule to every object of a form template, depth first from the root (children in
// their order), writes the template's bind list in that order and generates the form's
// GetBindComponents files.
//
// For a form F the generated files are "F.BindComponents.h", defining the macro
// REFRACT_BIND_COMPONENTS_F that declares the bound fields (engine::Handle<T> m_<Prefix>_<Name>,
// private) and GetBindComponents, and "F.BindComponents.cpp", defining GetBindComponents with
// one indexed fetch per field. The form's class puts the macro in its body:
//
//   #include "UI/BindComponent/F.BindComponents.h"
//   class F : public UIForm {
//       REFRACT_COMPONENT("F")
//       REFRACT_BIND_COMPONENTS_F
//   public:
//       ...
//   };
#pragma once

#include <string>
#include <string_view>
#include <vector>

class AutoBindCodeGenerator {
public:
    struct Output {
        std::string templateText; // the template with its bind list rewritten
        std::string headerText;
        std::string sourceText;
        std::vector<std::string> fields; // m_... in list order
    };

    // `formInclude` is the include line's path of the form's header ("UI/Form/F.h");
    // `headerInclude` that of the generated header. False with the reasons in `errors` when
    // the template cannot be read, an object binds a kind the generator has no C++ type for,
    // lacks the component its name asks for, or two objects bind the same field.
    static bool Generate(std::string_view templateText, const std::string& formName, const std::string& formInclude,
        const std::string& headerInclude, Output& out, std::vector<std::string>& errors);

    // Regenerates one form from files: the template "<resources>/Prefab/UIForm/<form>.json" and
    // "<outDir>/<form>.BindComponents.{h,cpp}". Include paths are patterns in which "{}"
    // stands for the form's name. With `write` false nothing is written; `changed` lists the
    // files whose content differs from the generated one (missing files count as changed).
    // Form names are plain identifiers (letters, digits, '_'); anything else is refused.
    static bool Regenerate(const std::string& resourcesDir, const std::string& outDir, const std::string& formName,
        const std::string& formIncludePattern, const std::string& headerIncludePattern, bool write,
        std::vector<std::string>& changed, std::vector<std::string>& errors);
    // Every form template name under "<resources>/Prefab/UIForm", sorted.
    static std::vector<std::string> FormNames(const std::string& resourcesDir);

    // The C++ type and header of a component type name, or false.
    static bool CppType(const std::string& typeName, std::string& cppType, std::string& include);
};
