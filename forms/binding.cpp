#include "forms/binding.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>

#include "forms/form.h"

namespace quillon {
namespace {

// Stands between a signal and the handler, so that the handler runs inside the form's catch. It
// has no moc'd methods of its own: connected by index to the first method after QObject's, it
// takes each emission in qt_metacall with the signal's arguments (as QSignalSpy does).
class HandlerBinding : public QObject {
 public:
  HandlerBinding(TForm& form, QObject& receiver, int slotIndex)
      : form_(form), receiver_(receiver), slotIndex_(slotIndex) {}

  bool connectTo(QObject& sender, int signalIndex) {
    return static_cast<bool>(QMetaObject::connect(
        &sender, signalIndex, this, QObject::staticMetaObject.methodCount(), Qt::DirectConnection));
  }

  int qt_metacall(QMetaObject::Call call, int id, void** arguments) override {
    id = QObject::qt_metacall(call, id, arguments);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod) {
      return id;
    }
    if (id == 0) {
      form_.runBoundHandler(receiver_, slotIndex_, arguments);
    }
    return id - 1;
  }

 private:
  TForm& form_;
  QObject& receiver_;
  int slotIndex_;
};

[[noreturn]] void fail(const TForm& form, const QString& what) {
  throw EFormError(
      QStringLiteral("Form %1: its layout binds %2").arg(form.objectName(), what).toStdString());
}

// The form itself or the control of that name.
QObject& named(TForm& form, const char* name) {
  const QString wanted = QString::fromUtf8(name);
  QObject* found = form.objectName() == wanted ? &form : form.findChild<QObject*>(wanted);
  if (found == nullptr) {
    fail(form, QStringLiteral("the control %1, which it does not have").arg(wanted));
  }
  return *found;
}

QString missing(const char* kind, const QByteArray& name, const QObject& owner) {
  return QStringLiteral("the %1 %2, which %3 does not have")
      .arg(QLatin1String(kind), QString::fromUtf8(name),
           QString::fromLatin1(owner.metaObject()->className()));
}

}  // namespace

std::vector<std::unique_ptr<QObject>> bindLayout(TForm& form,
                                                 std::span<const LayoutBinding> bindings) {
  std::vector<std::unique_ptr<QObject>> made;
  for (const LayoutBinding& binding : bindings) {
    QObject& sender = named(form, binding.sender);
    QObject& receiver = named(form, binding.receiver);
    const QByteArray signal = QMetaObject::normalizedSignature(binding.signal);
    const QByteArray slot = QMetaObject::normalizedSignature(binding.slot);
    const int signalIndex = sender.metaObject()->indexOfSignal(signal.constData());
    if (signalIndex < 0) {
      fail(form, missing("signal", signal, sender));
    }
    // As in Designer, the receiving end may be a signal too.
    int slotIndex = receiver.metaObject()->indexOfSlot(slot.constData());
    if (slotIndex < 0) {
      slotIndex = receiver.metaObject()->indexOfSignal(slot.constData());
    }
    if (slotIndex < 0) {
      fail(form, missing("slot", slot, receiver));
    }
    if (!QMetaObject::checkConnectArgs(signal.constData(), slot.constData())) {
      fail(form, QStringLiteral("the signal %1 of %2 to the slot %3, whose arguments do not match")
                     .arg(QString::fromUtf8(signal), sender.objectName(), QString::fromUtf8(slot)));
    }
    auto handler = std::make_unique<HandlerBinding>(form, receiver, slotIndex);
    if (!handler->connectTo(sender, signalIndex)) {
      fail(form, QStringLiteral("the signal %1 of %2, which cannot be connected")
                     .arg(QString::fromUtf8(signal), sender.objectName()));
    }
    made.push_back(std::move(handler));
  }
  return made;
}

}  // namespace quillon
