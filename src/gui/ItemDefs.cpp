// Constructors of the six definition records.
#include "engine/Defs.h"
#include "engine/Color4V.h"
#include "gui/ButtonBitmapDef.h"
#include "gui/ButtonDef.h"
#include "gui/ButtonTextDef.h"
#include "gui/CheckBoxDef.h"
#include "gui/GUIInterface.h"
#include "gui/LabelDef.h"
#include "gui/PanelDef.h"
#include "gui/TextFormats.h"

namespace {
// Read when a record is built: one made before Defs::gui is set keeps a null sound, even if the
// interface appears later.
std::shared_ptr<host::Sound> defaultClick() { return Defs::gui ? Defs::gui->sndClick : nullptr; }
std::shared_ptr<host::Sound> defaultHover() { return Defs::gui ? Defs::gui->sndOnButton : nullptr; }
}  // namespace

PanelDef::PanelDef() : group(Defs::GS_NONE) {}

// Starts with Defs::GUI as the parent, taken at construction, whereas panel and label records
// start with a null one.
ButtonDef::ButtonDef()
    : group(Defs::GS_NONE),
      sndClick(defaultClick()),
      sndOnButton(defaultHover()),
      parentFrame(Defs::GUI),
      vtorika(true),
      scaling(true),
      shake(false) {}

CheckBoxDef::CheckBoxDef()
    : group(Defs::GS_NONE),
      sndClick(defaultClick()),
      sndOnButton(defaultHover()),
      vtorika(true),
      scaling(true),
      shake(false),
      checked(false) {}

// Each record makes its own BitmapList and three Color4V objects, so filling one record in leaves
// the others alone.
ButtonBitmapDef::ButtonBitmapDef()
    : group(Defs::GS_NONE),
      sndClick(defaultClick()),
      sndOnButton(defaultHover()),
      vtorika(false),
      scaling(false),
      frame(std::make_shared<BitmapList>()),
      isPaint(false),
      colorStandart(std::make_shared<Color4V>()),
      colorMouseOn(std::make_shared<Color4V>()),
      colorMouseClick(std::make_shared<Color4V>()) {}

ButtonTextDef::ButtonTextDef()
    : html(false),
      group(Defs::GS_NONE),
      sndClick(defaultClick()),
      sndOnButton(defaultHover()),
      vtorika(true),
      format(TextFormats::formatButton),
      colorStandart(Defs::BUTTON_TEXT_COLOR_STANDART),
      colorMouseOn(Defs::BUTTON_TEXT_COLOR_MOUSEON),
      colorMouseClick(Defs::BUTTON_TEXT_COLOR_MOUSECLICK) {}

// The format is null until TextFormats::create() has run; Label then falls back to a default
// TextFormat. Of the colour, Label passes on the low 24 bits, here 0xFFFFFF, white.
LabelDef::LabelDef()
    : html(false), group(Defs::GS_NONE), format(TextFormats::formatButton), color(0xFFFFFFFF) {}
