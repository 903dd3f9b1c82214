/*
 * Instantiates post-match screens from named templates, hangs each copy under its parent and then
 * sets its local placement; the returned pointer is null if a needed piece was absent.
 */
#include "fight/hud/FightSceenGUISummoner.h"

#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Tween.h"

namespace kav {

namespace {
GameObject* Make(const std::string& templateName) {
    auto t = Resources::TryLoad<Template>(templateName);
    if (!t) {
        // The screens after a match come with the menus; a fight without them goes on.
        Log::Warn("No template {}; nothing summoned", templateName);
        return nullptr;
    }
    return t->Instantiate();
}
}  // namespace

GameObject* FightSceenGUISummoner::SummonTopBar() {
    // The anchor is checked before the template is instantiated, so no bar is left behind without
    // a parent.
    GameObject* anchor = TopAnchor.get();
    if (!anchor) {
        Log::Warn("FightSceenGUISummoner has no top anchor; no top bar");
        return nullptr;
    }
    GameObject* bar = Make(TopGUIPref);
    if (!bar) return nullptr;
    bar->transform.SetParent(&anchor->transform, false);
    bar->transform.SetLocalScale({TOP_BAR_SCALE, TOP_BAR_SCALE, TOP_BAR_SCALE});
    // Starting 41 units off in local y, the bar slides to the anchor's origin in 1.5 s.
    bar->transform.SetLocalPosition({0, TOP_BAR_SLIDE_FROM, 0});
    Tweens::MoveLocal(bar, {0, 0, 0}, TOP_BAR_SLIDE_DURATION);
    return bar;
}

GameObject* FightSceenGUISummoner::SummonFightSearcher() {
    GameObject* searcher = Make(FightSearcherPref);
    if (!searcher) return nullptr;
    searcher->transform.SetParent(&transform(), false);
    searcher->transform.SetLocalPosition({0, 0, 0});
    searcher->transform.SetLocalScale({1, 1, 1});
    if (searcher->transform.childCount() > 0) searcher->transform.GetChild(0)->gameObject()->SetActive(true);
    return searcher;
}

}  // namespace kav
