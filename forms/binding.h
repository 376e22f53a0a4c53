// The bindings of a form's layout: each connection of its .ui file (a signal of a control or of
// the form, and the handler it runs) is a row of a table that quillon_form_layouts generates at
// build time, and TForm::setupLayout makes them once the controls exist.
//
// Every name is looked up in Qt's meta-objects. A name that does not exist fails the form's
// construction with EFormError naming the form, the class and the missing name:
//   Form BadForm: its layout binds the slot doesNotExist(), which quillon::test::TBadForm does
//   not have
// Each handler runs inside a catch next to it (TForm::runBoundHandler), so that a failure never
// unwinds through Qt's frames.
#pragma once

#include <QObject>
#include <memory>
#include <span>
#include <vector>

namespace quillon {

class TForm;

struct LayoutBinding {
  const char* sender;    // object name of a control, or of the form
  const char* signal;    // "clicked()"
  const char* receiver;  // object name, as a rule the form's
  const char* slot;      // "setStamp()"
};

// The connections of uic's layout class Layout, as the header generated for its .ui file
// specialises it with a member `bindings`. A layout compiled without that header has none, and a
// form built from it does not compile.
template <class Layout>
struct LayoutConnections;

// Makes the bindings on the form and its controls; throws EFormError for a name that does not
// exist. The objects returned carry the bindings: they end with them.
std::vector<std::unique_ptr<QObject>> bindLayout(TForm& form,
                                                 std::span<const LayoutBinding> bindings);

}  // namespace quillon
