// What the form tests share: every box that the application shows is recorded and answered with
// OK, and the forms a test made are destroyed after it.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <vector>

#include "forms/application.h"

namespace quillon::test {

struct ShownBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousObserver_ = setMessageBoxObserver([this](QMessageBox& box) {
      boxes.push_back({box.windowTitle(), box.text(), box.icon(), box.standardButtons()});
      if (whileBoxShown) {
        whileBoxShown(box);
      }
      box.button(QMessageBox::Ok)->click();
    });
  }
  void TearDown() override {
    setMessageBoxObserver(previousObserver_);
    application().halt();
    // The icon is the application's, for every test after this one.
    application().setWindowIconOnceShown(nullptr);
    QApplication::setWindowIcon(QIcon());
  }

  static TApplication& application() { return *TApplication::instance(); }

  std::vector<ShownBox> boxes;
  std::function<void(QMessageBox&)> whileBoxShown;

 private:
  MessageBoxObserver previousObserver_;
};

}  // namespace quillon::test
