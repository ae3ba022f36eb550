// The help screen.
#include "help/help.h"

#include "help/helpdoc.h"

// Parses the help document on first request, keeps it for the run, and unloads the screen on
// closing.
const rtf::Document& HelpRules::document() {
  static const rtf::Document doc = rtf::read(helpDocumentRtf());
  return doc;
}

void HelpRules::closeHelp() {
  platform_.unloadScreen(Screen::Help);
}

void HelpRules::closeByButton() {
  platform_.unloadScreen(Screen::Help);
}
