// Every building of the catalogue, in file order, as a palette entry with icon and frame and
// no price; the level-only buildings included. Opened from the debug panel; nothing reacts to
// its entries.
#pragma once

#include "UI/BindComponent/ExhibitionForm.BindComponents.h"
#include "UI/UIForm.h"
#include "engine/scene/ComponentRegistry.h"

class SelectionItem;

class ExhibitionForm : public UIForm {
    REFRACT_COMPONENT("ExhibitionForm")
    REFRACT_BIND_COMPONENTS_ExhibitionForm public : void OnInit(void* userData) override;
    void OnOpen(void* userData) override;
    SelectionItem* CreateSelectionItem();
};
