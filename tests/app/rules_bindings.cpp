// Each screen's bindings against its own description: the page reaches a control only by the
// names both give, so a name in one and not the other is a button that does nothing or a value
// that never shows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/headless_game.h"

namespace {

std::set<std::string> controlNames(const layout::Form& form) {
  std::set<std::string> names;
  for (const layout::Control& c : form.controls) names.insert(c.name);
  return names;
}

}  // namespace

TEST(Bindings, EveryButtonAndCommandRunsAHandlerAndEveryBoundNameIsDescribed) {
  HeadlessGame headless;
  for (int s = 0; s < kScreenCount; ++s) {
    ScreenRules* rules = headless.platform.screens().rules(static_cast<Screen>(s));
    ASSERT_NE(rules, nullptr);
    const layout::Form* form = rules->layout();
    ASSERT_NE(form, nullptr);
    SCOPED_TRACE(form->caption);
    const ControlBindings b = rules->bindings();
    const std::set<std::string> names = controlNames(*form);
    std::set<std::string> handled;
    for (const ControlBindings::Event& e : b.events) {
      EXPECT_TRUE(handled.insert(e.control).second) << "two handlers for " << e.control;
      bool described = names.count(e.control) > 0 || (e.control == "close" && form->closeButton);
      for (const layout::MenuCommand& m : form->menu) described = described || m.name == e.control;
      EXPECT_TRUE(described) << e.control;
    }
    for (const layout::Control& c : form->controls) {
      if (c.kind == layout::Kind::Button) {
        EXPECT_EQ(handled.count(c.name), 1u) << c.name;
      }
    }
    for (const layout::MenuCommand& m : form->menu) EXPECT_EQ(handled.count(m.name), 1u) << m.name;
    if (form->closeButton) {
      EXPECT_EQ(handled.count("close"), 1u);
    }
    for (const ControlBindings::Value& v : b.values)
      EXPECT_EQ(names.count(v.control), 1u) << v.control;
    for (const ControlBindings::Typed& t : b.typed) {
      EXPECT_EQ(form->control(t.control).kind, layout::Kind::TextBox) << t.control;
      EXPECT_FALSE(form->control(t.control).locked) << t.control;
    }
    for (const ControlBindings::Setting& st : b.settings) {
      EXPECT_EQ(form->control(st.control).kind, layout::Kind::ScrollBar) << st.control;
    }
  }
}

// A bound handler is the screen's own: the desk's menu commands by name, as the player sees them.
TEST(Bindings, TheDesksMenuRunsWhatItsCaptionsSay) {
  HeadlessGame headless;
  FakePlatform& platform = headless.platform;
  Game& game = headless.game;
  const ControlBindings b = game.desk.bindings();
  auto run = [&](const std::string& name) {
    for (const ControlBindings::Event& e : b.events) {
      if (e.control == name) platform.click([&e] { e.run(); });
    }
  };
  run("op");  // おぷしょん
  EXPECT_TRUE(platform.screens().visible(Screen::Options));
  platform.click([&] { game.options.closeOptions(); });
  run("m13");  // ヘルプ
  EXPECT_TRUE(platform.screens().visible(Screen::Help));
}
