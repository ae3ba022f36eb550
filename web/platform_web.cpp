// The game in a page: the third platform, beside the Qt one and the test double. The rules run
// unchanged; the page (web/site/*.js) draws each screen from its description and from the
// state the rules hold, which this file hands over as JSON after every handler.
#include <emscripten.h>

#include <array>
#include <cstdio>
#include <string>

#include "app/game.h"
#include "core/mediaplayer.h"
#include "core/random.h"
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
  void setFileName(const std::string& path) override { file_ = path; }
  void command(const std::string& name) override { pageMusic(name.c_str(), file_.c_str()); }
  int mode() override { return pageMusicPlaying() ? kPlaying : 0; }
  void close() override {
    pageMusic("Close", "");
    file_.clear();
  }

 private:
  std::string file_;
};

class PagePlatform : public ScreenPlatform, public ScreenViews {
 public:
  PagePlatform() {
    screens_.setViews(this);
    random_.seedFromClock();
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

  void created(Screen s) override { pageScreen(screenIndex(s), "created"); }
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

void run(void (*handler)()) {
  platform->screens().dispatch(handler);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_start() {
  platform = new PagePlatform;
  player = new PagePlayer;
  game = new Game(*platform, *player);
  game->addScreens(platform->screens());
  game->start();
}

EMSCRIPTEN_KEEPALIVE void web_pulse() {
  if (platform->screens().ended() || platform->screens().busy()) return;
  platform->screens().pulse();
}

EMSCRIPTEN_KEEPALIVE int web_busy() {
  return platform->screens().busy() ? 1 : 0;
}

// A click on a control or a menu command of a screen, by the control's name.
EMSCRIPTEN_KEEPALIVE void web_click(int screen, const char* control) {
  if (platform->screens().ended() || !platform->screens().enabled(static_cast<Screen>(screen)))
    return;
  const std::string name = control;
  struct Entry {
    int screen;
    const char* name;
    void (*handler)();
  };
  static const Entry entries[] = {
      {0, "Command1", [] { game->title.startGame(); }},
      {0, "Command2", [] { game->title.declineGame(); }},
      {1, "Com1", [] { game->desk.openWinPanel(); }},
      {1, "Com2", [] { game->desk.openQuinellaPanel(); }},
      {1, "Com3", [] { game->desk.watchRace(); }},
      {1, "Command1", [] { game->desk.acceptWinBet(); }},
      {1, "Command2", [] { game->desk.acceptQuinellaBet(); }},
      {1, "m11", [] { game->desk.restartGame(); }},
      {1, "m12", [] { game->desk.quitGame(); }},
      {1, "m13", [] { game->desk.openHelp(); }},
      {1, "m14", [] { game->desk.skipRace(); }},
      {1, "op", [] { game->desk.openOptions(); }},
      {2, "Command1", [] { game->help.closeHelp(); }},
      {2, "close", [] { game->help.closeByButton(); }},
      {4, "com", [] { game->results.nextRace(); }},
      {5, "Command1", [] { game->options.closeOptions(); }},
  };
  for (const Entry& e : entries) {
    if (e.screen == screen && name == e.name) {
      run(e.handler);
      return;
    }
  }
}

// Text the player typed into a box: control state, not an event.
EMSCRIPTEN_KEEPALIVE void web_set_text(int screen, const char* control, const char* text) {
  const std::string name = control;
  if (screen == 1) {
    DeskRules& d = game->desk;
    if (name == "Text3(0)") d.text3[0] = text;
    if (name == "Text3(1)") d.text3[1] = text;
    if (name == "Text4(0)") d.text4[0] = text;
    if (name == "Text4(1)") d.text4[1] = text;
    if (name == "Text5") d.text5 = text;
  } else if (screen == 4 && name == "Text1") {
    game->results.text1 = text;
  }
}

EMSCRIPTEN_KEEPALIVE void web_set_scroll(int value) {
  game->options.setHsValue(value);
}

EMSCRIPTEN_KEEPALIVE const char* web_layout(int screen) {
  return hand(layoutJson(screen));
}

EMSCRIPTEN_KEEPALIVE const char* web_help_document() {
  return hand(helpDocument(HelpRules::document()));
}

// What a loaded screen's controls hold now.
EMSCRIPTEN_KEEPALIVE const char* web_state(int screen) {
  const ScreenTable& t = platform->screens();
  json o = {{"loaded", t.loaded(static_cast<Screen>(screen))},
            {"enabled", t.enabled(static_cast<Screen>(screen))}};
  switch (screen) {
    case 1: {
      const DeskRules& d = game->desk;
      o["Text1"] = d.text1;
      for (int i = 0; i < DeskRules::kText2Slots; ++i) {
        if (DeskRules::text2Exists(i)) o["Text2(" + std::to_string(i) + ")"] = d.text2[i];
      }
      o["Com1"] = d.com1Visible;
      o["Com2"] = d.com2Visible;
      o["Com3"] = d.com3Visible;
      o["Tan(0)"] = d.tanVisible[0];
      o["Tan(1)"] = d.tanVisible[1];
      o["Text3(0)"] = d.text3[0];
      o["Text3(1)"] = d.text3[1];
      o["Text4(0)"] = d.text4[0];
      o["Text4(1)"] = d.text4[1];
      o["Text5"] = d.text5;
      break;
    }
    case 3: {
      const RaceControls& c = game->race.controls;
      o["image2Left"] = c.image2Left;
      o["image2Width"] = c.image2Width;
      json racers = json::array();
      json lanes = json::array();
      for (int k = 0; k < 6; ++k) {
        racers.push_back({c.image1Left[k], static_cast<int>(c.image1Picture[k])});
        lanes.push_back(c.label1Caption[k]);
      }
      o["racers"] = racers;
      o["lanes"] = lanes;
      o["Label2"] = c.label2Caption;
      o["label2Visible"] = c.label2Visible;
      o["Label3"] = c.label3Caption;
      o["Label4"] = c.label4Caption;
      break;
    }
    case 4: {
      const ResultsRules& r = game->results;
      json nam = json::array();
      for (int k = 0; k < 6; ++k) nam.push_back({r.nam.captions[k], r.nam.tops[k]});
      o["nam"] = nam;
      o["Text1"] = r.text1;
      o["com"] = r.comVisible;
      break;
    }
    case 5: {
      o["HS"] = game->options.hsValue;
      o["Label2"] = game->options.label2;
      break;
    }
    default:
      break;
  }
  return hand(o);
}

// The game state, for the page's tests.
EMSCRIPTEN_KEEPALIVE int web_purse() {
  return game->state.purse;
}
}
