// TForm1, the main window: the path of the file shown, its last-write date and time read-only
// ("Original:") and for editing ("Edit:"), and the buttons "&Get it!", "&Exit" and "&Info".
//
// The window has no file logic of its own: it strings together the held file (stamp/stampfile.h)
// and the date-time text (stamp/stamptext.h, stamp/texttostamp.h), and decides what the user
// sees when one of them fails. A failed load raises and the error travels on to the error box; a
// text that does not parse, or a write that fails, only beeps. Closing the window, by any way,
// releases the file and refuses further drops. Its icon is the application's, the program's
// picture (ui/icon.h), given once the window is on the screen (app/main.cpp).
#pragma once

#include <QByteArray>
#include <memory>
#include <string>

#include "forms/form.h"
#include "ui/main/filenames.h"

namespace Ui {
class TForm1;
}

namespace quillon {

class TForm1 : public TForm {
  Q_OBJECT
 public:
  TForm1();
  ~TForm1() override;

  // Shows the name in Label1, holds the file and shows its stamp in all four fields. On a
  // failure the error travels on; Label1 then shows the new name and the fields keep their texts.
  void loadFile(const FileName& name);
  void loadFile(const std::string& path);

 public Q_SLOTS:
  void doOnShow();
  void setStamp();
  void doClose();
  void doCloseQuery(bool& canClose);
  void openAboutBox();

 private:
  void doDropFiles(const QByteArray& uriList);

  std::unique_ptr<Ui::TForm1> ui_;
};

// Set at start-up, before the window's construction finishes; valid until the process ends.
extern TForm1* Form1;

}  // namespace quillon
