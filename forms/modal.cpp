#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWindow>

#include "forms/application.h"
#include "forms/form.h"

// TForm's modal showing: the modal result, the loop that waits for it, and what the showing
// takes from the other windows and gives back.
namespace quillon {

void TForm::setModalResult(int result) {
  modalResult_ = result;
  if (modalLoop_ != nullptr && result != mrNone) {
    modalLoop_->quit();
  }
}

void TForm::cancelModal() {
  if (modalLoop_ != nullptr) {
    modalLoop_->exit();
  }
}

int TForm::showModal() {
  if (isVisible() || modalLoop_ != nullptr) {
    throw EFormError(QStringLiteral("Form %1 is already visible and cannot be shown modally")
                         .arg(objectName())
                         .toStdString());
  }
  const QPointer<QWidget> previousActive = QApplication::activeWindow();
  const Qt::WindowModality previousModality = windowModality();
  TApplication* application = TApplication::instance();
  if (application != nullptr && application->mainForm() != nullptr &&
      application->mainForm() != this && application->mainForm()->windowHandle() != nullptr) {
    // Kept above the main form and out of the task bar, like a box owned by the application.
    winId();
    windowHandle()->setTransientParent(application->mainForm()->windowHandle());
  }
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  modalLoop_ = &loop;
  modalResult_ = mrNone;
  closeAgreed_ = false;
  setVisible(true);
  activateWindow();
  raise();
  for (;;) {
    if (modalResult_ == mrNone) {
      loop.exec(QEventLoop::DialogExec);
    }
    if (modalResult_ == mrNone) {
      // The loop was left without a result: the application is terminating.
      modalResult_ = mrCancel;
      break;
    }
    if (closeAgreed_ || closeQuery()) {
      break;
    }
    modalResult_ = mrNone;
  }
  modalLoop_ = nullptr;
  hide();
  setWindowModality(previousModality);
  if (previousActive != nullptr && previousActive->isVisible()) {
    previousActive->activateWindow();
  }
  return modalResult_;
}

}  // namespace quillon
