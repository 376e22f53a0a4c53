#include "forms/services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <utility>

#include "forms/form.h"

namespace quillon {
namespace {

std::function<void()>& beepHook() {
  static std::function<void()> hook;
  return hook;
}

std::function<void(const QString&)>& openAddressHook() {
  static std::function<void(const QString&)> hook;
  return hook;
}

std::function<void(TForm&, bool)>& dragAcceptFilesHook() {
  static std::function<void(TForm&, bool)> hook;
  return hook;
}

}  // namespace

void beep() {
  if (beepHook()) {
    beepHook()();
    return;
  }
  QApplication::beep();
}

std::function<void()> setBeepHook(std::function<void()> hook) {
  return std::exchange(beepHook(), std::move(hook));
}

void openAddress(const QString& address) {
  if (openAddressHook()) {
    openAddressHook()(address);
    return;
  }
  // An address without a scheme ("www.example.com") is taken as a web address, as shells do.
  QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

std::function<void(const QString&)> setOpenAddressHook(std::function<void(const QString&)> hook) {
  return std::exchange(openAddressHook(), std::move(hook));
}

void dragAcceptFiles(TForm& form, bool accept) {
  if (dragAcceptFilesHook()) {
    dragAcceptFilesHook()(form, accept);
    return;
  }
  form.setAcceptsFileDrops(accept);
}

std::function<void(TForm&, bool)> setDragAcceptFilesHook(std::function<void(TForm&, bool)> hook) {
  return std::exchange(dragAcceptFilesHook(), std::move(hook));
}

}  // namespace quillon
