#include "screens/menu_manager.h"

void MenuManager::Awake() {
    Instance = this;
}

void MenuManager::OnDestroy() {
    if (Instance == this) Instance.reset();
}

bool MenuManager::ExtraEffect() {
    const MenuManager* menus = Instance.get();
    return menus && menus->extraEffect;
}

void MenuManager::ExtraEffect(bool value) {
    if (MenuManager* menus = Instance.get()) menus->extraEffect = value;
}
