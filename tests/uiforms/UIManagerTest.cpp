#include <gtest/gtest.h>

#include "UIFormsFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using uiforms::RecordingForm;
using uiforms::UIFormsScene;

namespace {
RecordingForm* Open(UIFormsScene& s, UIFormId id, UIGroupId group = UIGroupId::Normal)
{
    return dynamic_cast<RecordingForm*>(s.manager->OpenUIForm(id, group));
}
} // namespace

TEST(UIManager, DepthsWithinAGroupAndRenumberingOnRemoval)
{
    UIFormsScene s; // Normal has BaseOrder 5
    RecordingForm* a = Open(s, UIFormId::MainMenuForm);
    RecordingForm* b = Open(s, UIFormId::PauseMenuForm);
    RecordingForm* c = Open(s, UIFormId::InGameForm);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->Depth(), 15);
    EXPECT_EQ(b->Depth(), 25);
    EXPECT_EQ(c->Depth(), 35);
    EXPECT_EQ(RecordingForm::Log()[0], "MainMenuForm:init");
    EXPECT_EQ(RecordingForm::Log()[1], "MainMenuForm:depth 15");
    EXPECT_EQ(RecordingForm::Log()[2], "MainMenuForm:open");

    s.manager->CloseUIForm(*b);
    EXPECT_EQ(b->Closes, 1);
    EXPECT_EQ(a->Depth(), 5);
    EXPECT_EQ(c->Depth(), 15);
    RecordingForm* d = Open(s, UIFormId::LoadingForm);
    EXPECT_EQ(d->Depth(), 35);
    UIForm* found = nullptr;
    EXPECT_FALSE(s.manager->TryGetUIForm(UIFormId::PauseMenuForm, found));
    EXPECT_TRUE(s.manager->TryGetUIForm(UIFormId::LoadingForm, found));
    EXPECT_EQ(found, d);
    // The form sits under its group, and its canvas overrides the order.
    EXPECT_EQ(&d->GetTransform().Parent()->GetGameObject(), &s.manager->GetUIGroup(UIGroupId::Normal)->GetGameObject());
    EXPECT_TRUE(d->CachedCanvas()->OverrideSorting());
    // The closed form is gone at the end of the frame.
    Handle<RecordingForm> gone(b);
    s.scene.Frame(0.02f);
    EXPECT_FALSE(gone);
    // A form in the Top group counts from that group's base.
    auto* top = s.manager->GetUIGroup(UIGroupId::Top);
    EXPECT_EQ(top->Count(), 0u);
    s.manager->CloseUIForm(*d);
    RecordingForm* inTop = Open(s, UIFormId::LoadingForm, UIGroupId::Top);
    EXPECT_EQ(inTop->Depth(), 110);
    // Drawn above every Normal form, hit first where they overlap.
    EXPECT_EQ(s.ui.Raycast({400, 300})->Name(), "Background");
    EXPECT_TRUE(s.ui.Raycast({400, 300})->GetTransform().IsChildOf(inTop->GetTransform()));
}

TEST(UIManager, OpeningAnOpenFormTwiceLogsAndReturnsTheOpenOne)
{
    UIFormsScene s;
    RecordingForm* first = Open(s, UIFormId::PauseMenuForm);
    const int depth = first->Depth();
    LogCapture log;
    UIForm* second = s.manager->OpenUIForm(UIFormId::PauseMenuForm, UIGroupId::Top);
    EXPECT_EQ(second, first);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UIForm 'PauseMenuForm' already exist."));
    EXPECT_EQ(first->Inits, 1);
    EXPECT_EQ(first->Opens, 1);
    EXPECT_EQ(first->Depth(), depth);
    EXPECT_EQ(s.manager->GetUIGroup(UIGroupId::Normal)->Count(), 1u);
    EXPECT_EQ(s.manager->GetUIGroup(UIGroupId::Top)->Count(), 0u);
}

TEST(UIManager, CloseAllThenReopenGivesAFreshInstanceWhileTheOldOneFades)
{
    UIFormsScene s;
    RecordingForm* old = Open(s, UIFormId::PauseMenuForm);
    s.Run(0.4f);
    Handle<RecordingForm> oldHandle(old);
    s.manager->CloseAllUIForm();
    EXPECT_EQ(s.manager->GetUIGroup(UIGroupId::Normal)->Count(), 0u);
    RecordingForm* fresh = Open(s, UIFormId::PauseMenuForm);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->Depth(), 15); // alone in the group again
    EXPECT_EQ(old->Closes, 0);
    s.Run(0.2f);
    ASSERT_TRUE(oldHandle);
    EXPECT_EQ(old->Closes, 0);
    EXPECT_LT(old->GetCanvasGroup()->Alpha(), 0.5f);
    s.Run(0.16f);
    EXPECT_FALSE(oldHandle); // closed (OnClose ran) and destroyed about 0.3 s later
    const auto& log = RecordingForm::Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "PauseMenuForm:close"), 1);
    // The old form's close came after the new one had opened, and left it registered.
    EXPECT_EQ(log.back(), "PauseMenuForm:close");
    UIForm* current = nullptr;
    EXPECT_TRUE(s.manager->TryGetUIForm(UIFormId::PauseMenuForm, current));
    EXPECT_EQ(current, fresh);
    EXPECT_EQ(fresh->Closes, 0);
}

TEST(UIManager, FadesRunOnRealTimeAndCompleteAtTimeScaleZero)
{
    UIFormsScene s;
    s.scene.GetTime().SetTimeScale(0.0f);
    RecordingForm* form = Open(s, UIFormId::InGameForm);
    CanvasGroup* group = form->GetCanvasGroup();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    s.scene.Frame(0.1f);
    EXPECT_NEAR(group->Alpha(), 1.0f / 3.0f, 1e-4f);
    s.Run(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    // Closing during a fade starts from the alpha reached; closing twice closes once.
    Handle<RecordingForm> h(form);
    form->Close(true);
    s.scene.Frame(0.1f);
    form->Close(true);
    s.Run(0.5f, 0.1f);
    EXPECT_FALSE(h);
    EXPECT_EQ(std::count(RecordingForm::Log().begin(), RecordingForm::Log().end(), "InGameForm:close"), 1);
    // Close(false) is at once; a second close in the same frame does nothing more.
    RecordingForm* again = Open(s, UIFormId::InGameForm);
    again->Close(false);
    s.manager->CloseUIForm(*again);
    EXPECT_EQ(again->Closes, 1);
}

TEST(UIManager, MissingTemplateOrGroupIsLoggedAndOpensNothing)
{
    UIFormsScene s;
    LogCapture log;
    EXPECT_EQ(s.manager->OpenUIForm(UIFormId::ExhibitionForm, UIGroupId::Normal), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UIForm 'ExhibitionForm' cannot be created"));
    UIForm* none = nullptr;
    EXPECT_FALSE(s.manager->TryGetUIForm(UIFormId::ExhibitionForm, none));
    EXPECT_EQ(s.manager->OpenUIForm(UIFormId::MainMenuForm, static_cast<UIGroupId>(7)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not registered"));
    EXPECT_FALSE(s.manager->TryGetUIForm(UIFormId::MainMenuForm, none));
}
