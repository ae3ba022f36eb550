// The game in a page: the third platform, beside the Qt one and the test double. The rules run
// unchanged; the page (web/site/*.js) draws each screen from its description and from what its
// controls show, which this file hands over after every handler: only what changed, found
// through each screen's own bindings (core/bindings.h). Nothing here knows one screen from
// another, and nothing the page passes in is trusted: a screen, a control or a text that does
// not fit is refused, as a desktop window refuses a click on what it does not show.
#include <emscripten.h>

#include <array>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/game.h"
#include "core/mediaplayer.h"
#include "core/random.h"
#include "core/screens.h"
#include "help/rtfreader.h"

// The screens' descriptions and state go to the page as JSON, written by a kept library.
#include <nlohmann/json.hpp>

#include "web/layout_json.h"

// The page's side: what the rules tell it is web/site/main.js.
EM_JS(void, pageScreen, (int screen, const char* what),
      { Module.page.screen(screen, UTF8ToString(what)); });
EM_JS(void, pageRefresh, (), { Module.page.refresh(); });
EM_JS(void, pageBeep, (), { Module.page.beep(); });
EM_JS(void, pageEnd, (), { Module.page.end(); });
EM_JS(void, pageMusic, (const char* command, const char* file),
      { Module.page.music(UTF8ToString(command), UTF8ToString(file)); });
EM_JS(int, pageMusicPlaying, (), { return Module.page.musicPlaying() ? 1 : 0; });
EM_JS(void, pageSay, (const char* line, int kept),
      { Module.page.say(UTF8ToString(line), kept ? true : false); });
// A modal box: the handler that asked waits here (the page resumes it with the button).
EM_ASYNC_JS(int, pageMessageBox, (const char* text, int style, const char* title), {
  return await Module.page.messageBox(UTF8ToString(text), style, UTF8ToString(title));
});

using nlohmann::json;

namespace {

// The help document as the reader gives it: paragraphs of runs, each with its face, size,
// style and colour.
json helpDocument(const rtf::Document& doc) {
  auto format = [&doc](const rtf::Format& f) {
    layout::Colour colour;
    if (f.colour >= 0 && f.colour < static_cast<int>(doc.colours.size()) &&
        !doc.colours[f.colour].automatic) {
      const rtf::Colour& c = doc.colours[f.colour];
      colour.rgb = c.red << 16 | c.green << 8 | c.blue;
    }
    return json{{"face", doc.faceName(f)},
                {"points", f.halfPoints / 2.0},
                {"bold", f.bold},
                {"italic", f.italic},
                {"colour", colour}};
  };
  json out = json::array();
  for (const rtf::Paragraph& para : doc.paragraphs) {
    json runs = json::array();
    for (const rtf::Run& r : para.runs)
      runs.push_back({{"text", r.text}, {"format", format(r.format)}});
    out.push_back({{"mark", format(para.mark)}, {"runs", runs}});
  }
  return out;
}

// The race music through the page's General MIDI synthesizer.
class PagePlayer : public MediaPlayer {
 public:
  // Only stores the path. The page learns it when a command is sent, since each command carries
  // the current file name along.
  void setFileName(const std::string& path) override { file_ = path; }
  void command(const std::string& name) override { pageMusic(name.c_str(), file_.c_str()); }
  int mode() override { return pageMusicPlaying() ? kPlaying : 0; }
  // Close goes out with an empty file name, and the stored path is dropped, so a later command
  // sends an empty name until setFileName is called again.
  void close() override {
    pageMusic("Close", "");
    file_.clear();
  }

 private:
  std::string file_;
};

// What the page was last given of one value a control shows.
using Given = std::variant<std::monostate, std::string, int, float, bool>;

template <class T, class V>
bool take(const V& now, Given& last) {
  if (const T* was = std::get_if<T>(&last); was && *was == now) return false;
  last = T(now);
  return true;
}

// The value now, put into `last` if it differs: whether it changed.
bool update(const ControlBindings::Source& source, Given& last) {
  using S = ControlBindings::Source;
  switch (source.kind) {
    case S::Text:
      return take<std::string>(*static_cast<const std::string*>(source.at), last);
    case S::Flag:
      return take<bool>(*static_cast<const bool*>(source.at), last);
    case S::Whole:
      return take<int>(*static_cast<const int*>(source.at), last);
    case S::Real:
      return take<float>(*static_cast<const float*>(source.at), last);
    case S::Read:
      return take<int>(source.read(source.at), last);
  }
  return false;
}

json given(const Given& g) {
  return std::visit(
      [](const auto& v) -> json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
          return nullptr;
        } else {
          return v;
        }
      },
      g);
}

const char* shownName(Shows what) {
  switch (what) {
    case Shows::Text:
      return "text";
    case Shows::Visible:
      return "visible";
    case Shows::Left:
      return "left";
    case Shows::Top:
      return "top";
    case Shows::Width:
      return "width";
    case Shows::Value:
      return "value";
    case Shows::Picture:
      return "picture";
  }
  return "";
}

// One screen as the page reaches it: its bindings, asked once, and what the page holds of them.
struct PageScreen {
  ControlBindings bindings;
  std::vector<Given> given;
  bool fresh = true;  // a new window: everything is sent
};

class PagePlatform : public ScreenPlatform, public ScreenViews {
 public:
  PagePlatform() {
    screens_.setViews(this);
    random_.seedFromClock();
  }

  std::array<PageScreen, kScreenCount> page;

  void bind() {
    for (int s = 0; s < kScreenCount; ++s) {
      ScreenRules* rules = screens_.rules(static_cast<Screen>(s));
      if (!rules) continue;
      page[s].bindings = rules->bindings();
      page[s].given.assign(page[s].bindings.values.size(), Given{});
    }
  }

  BoxAnswer messageBox(const std::string& text, BoxStyle style,
                       const std::optional<std::string>& title) override {
    // Whatever the handler changed before its box is on the page behind the box.
    refresh();
    const int answer = pageMessageBox(text.c_str(), static_cast<int>(style),
                                      title.value_or(kProgramTitle).c_str());
    if (style != BoxStyle::YesNoQuestion) return BoxAnswer::Ok;
    return answer == 2 ? BoxAnswer::No : BoxAnswer::Yes;
  }
  float nextRandom() override { return random_.next(); }
  void reseedRandom() override { random_.seedFromClock(); }
  void beep() override { pageBeep(); }
  void endProgram() override {
    screens_.end();
    pageEnd();
  }
  // The page's own folder: music.mid is served beside it.
  std::string programFolder() override { return "."; }
  void say(const std::string& line, Speech kind) override {
    pageSay(line.c_str(), kind == Speech::Kept ? 1 : 0);
  }

  void created(Screen s) override {
    page[screenIndex(s)].fresh = true;
    pageScreen(screenIndex(s), "created");
  }
  void shown(Screen s) override { pageScreen(screenIndex(s), "shown"); }
  void destroyed(Screen s) override { pageScreen(screenIndex(s), "destroyed"); }
  void enabled(Screen s, bool on) override {
    pageScreen(screenIndex(s), on ? "enabled" : "disabled");
  }
  void refresh() override { pageRefresh(); }

 private:
  RandomSource random_;
};

PagePlatform* platform;
PagePlayer* player;
Game* game;
std::string reply;  // the last JSON handed to the page; valid until the next call

const char* hand(const json& j) {
  reply = pageText(j);
  return reply.c_str();
}

void made() {
  if (platform) return;
  platform = new PagePlatform;
  player = new PagePlayer;
  game = new Game(*platform, *player);
  game->addScreens(platform->screens());
  platform->bind();
}

// A screen the page names, if it is one and the game runs.
PageScreen* screenOf(int screen) {
  if (!platform || platform->screens().ended() || screen < 0 || screen >= kScreenCount) {
    return nullptr;
  }
  return &platform->page[screen];
}

// Whether a value the screen shows says this control is hidden now.
bool hiddenNow(const PageScreen& p, const std::string& control) {
  for (std::size_t i = 0; i < p.bindings.values.size(); ++i) {
    const ControlBindings::Value& v = p.bindings.values[i];
    if (v.control != control || v.what != Shows::Visible) continue;
    Given now;
    update(v.source, now);
    if (const bool* shown = std::get_if<bool>(&now); shown && !*shown) return true;
  }
  return false;
}

// What the player can reach: a control of a shown, enabled window, itself and its frame shown.
bool reachable(int screen, const PageScreen& p, const char* control) {
  const Screen s = static_cast<Screen>(screen);
  if (!control || !platform->screens().visible(s) || !platform->screens().enabled(s)) return false;
  const std::string name = control;
  if (hiddenNow(p, name)) return false;
  const layout::Form* form = platform->screens().rules(s)->layout();
  if (!form) return false;
  for (const layout::Control& c : form->controls) {
    if (c.name == name) return c.parent.empty() || !hiddenNow(p, c.parent);
  }
  return true;  // a menu command or the window's close button
}

}  // namespace

extern "C" {

// The game is made on the page's first call (its screens' descriptions are asked for before
// it starts) and started once.
EMSCRIPTEN_KEEPALIVE void web_start() {
  made();
  static bool started = false;
  if (started) return;
  started = true;
  game->start();
}

EMSCRIPTEN_KEEPALIVE void web_pulse() {
  if (!platform || platform->screens().ended() || platform->screens().busy()) return;
  platform->screens().pulse();
}

// A click on a control, a menu command or the close button of a screen, by its name.
EMSCRIPTEN_KEEPALIVE void web_click(int screen, const char* control) {
  PageScreen* p = screenOf(screen);
  if (!p || !reachable(screen, *p, control)) return;
  for (const ControlBindings::Event& e : p->bindings.events) {
    if (e.control == control) {
      platform->screens().dispatch([&e] { e.run(); });
      return;
    }
  }
}

// Text the player typed into a box: control state, not an event.
EMSCRIPTEN_KEEPALIVE void web_set_text(int screen, const char* control, const char* text) {
  PageScreen* p = screenOf(screen);
  if (!p || !text || !reachable(screen, *p, control)) return;
  for (const ControlBindings::Typed& t : p->bindings.typed) {
    if (t.control == control) *t.text = text;
  }
}

// A scroll bar's value, which its screen's rules keep inside the bar's range.
EMSCRIPTEN_KEEPALIVE void web_set_value(int screen, const char* control, int value) {
  PageScreen* p = screenOf(screen);
  if (!p || !reachable(screen, *p, control)) return;
  for (const ControlBindings::Setting& s : p->bindings.settings) {
    if (s.control == control) s.set(value);
  }
}

EMSCRIPTEN_KEEPALIVE int web_screen_count() {
  return kScreenCount;
}

// A screen's description; null for a screen that is none.
EMSCRIPTEN_KEEPALIVE const char* web_layout(int screen) {
  made();
  if (screen < 0 || screen >= kScreenCount) return "null";
  const ScreenRules* rules = platform->screens().rules(static_cast<Screen>(screen));
  if (!rules || !rules->layout()) return "null";
  return hand(*rules->layout());
}

EMSCRIPTEN_KEEPALIVE const char* web_help_document() {
  return hand(helpDocument(HelpRules::document()));
}

// What the loaded screens' controls show that the page does not hold yet, by screen, control
// and value: {"1": {"Com3": {"visible": false}}}; empty when nothing changed.
EMSCRIPTEN_KEEPALIVE const char* web_changes() {
  if (!platform || platform->screens().ended()) return "";
  json out;
  for (int s = 0; s < kScreenCount; ++s) {
    if (!platform->screens().loaded(static_cast<Screen>(s))) continue;
    PageScreen& p = platform->page[s];
    for (std::size_t i = 0; i < p.bindings.values.size(); ++i) {
      const ControlBindings::Value& v = p.bindings.values[i];
      if (!update(v.source, p.given[i]) && !p.fresh) continue;
      out[std::to_string(s)][v.control][shownName(v.what)] = given(p.given[i]);
    }
    p.fresh = false;
  }
  return out.is_null() ? "" : hand(out);
}

// The game state, for the page's tests.
EMSCRIPTEN_KEEPALIVE int web_purse() {
  return game ? game->state.purse : 0;
}
}
