// The help screen.
#include "extras/help.h"

#include "extras/helpdoc.h"

const rtf::Document& HelpRules::document() {
  static const rtf::Document doc = rtf::read(helpDocumentRtf());
  return doc;
}

void HelpRules::command1Click() {
  platform_.unloadScreen(Screen::Form3);
}

void HelpRules::closeButtonClick() {
  platform_.unloadScreen(Screen::Form3);
}
