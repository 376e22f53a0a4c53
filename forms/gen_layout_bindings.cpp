// Build-time tool: splits a Qt Designer layout for TForm.
//
// Writes OUT/x.ui, the layout without its <connections>, for uic, and OUT/ui_x.h, which includes
// uic's code (ui_x_controls.h) and adds the connections as the table that TForm binds
// (forms/binding.h). The layout itself keeps its connections, so Designer shows and edits them.
// Every name is read as XML reads it (entities and character references resolved, comments
// skipped); whether it exists is checked when the form is built.
//
// Usage: gen_layout_bindings LAYOUT.ui OUT
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstdio>
#include <stdexcept>

namespace {

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const QXmlStreamReader& reader, const QString& what) {
  throw Failure(QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(what).toStdString());
}

// A C++ string literal of the text.
QString cxxLiteral(QString text) {
  text.replace(u'\\', QStringLiteral("\\\\"));
  text.replace(u'"', QStringLiteral("\\\""));
  return u'"' + text + u'"';
}

// One <connection>, its four parts as C++ literals; the reader stands on its start tag. Designer's
// <hints> are left alone.
QString connectionRow(QXmlStreamReader& reader) {
  const QStringList parts{QStringLiteral("sender"), QStringLiteral("signal"),
                          QStringLiteral("receiver"), QStringLiteral("slot")};
  QStringList values(parts.size());
  while (reader.readNextStartElement()) {
    const qsizetype part = parts.indexOf(reader.name().toString());
    if (part < 0) {
      reader.skipCurrentElement();
      continue;
    }
    values[part] = cxxLiteral(reader.readElementText().trimmed());
  }
  for (qsizetype part = 0; part < parts.size(); ++part) {
    if (values[part].isEmpty())
      fail(reader, QStringLiteral("a connection has no <%1>").arg(parts[part]));
  }
  return QStringLiteral("        {%1},\n").arg(values.join(QStringLiteral(", ")));
}

struct Split {
  QString layoutClass;  // the class that uic names Ui::
  QStringList rows;     // the table's rows
  QByteArray controls;  // the layout without its <connections>
};

// The layout's class and connections: children of <ui>, as uic reads them.
void readConnections(const QByteArray& layout, Split& out) {
  QXmlStreamReader reader(layout);
  if (!reader.readNextStartElement() || reader.name() != u"ui")
    fail(reader, QStringLiteral("not a Qt Designer layout"));
  while (reader.readNextStartElement()) {
    if (reader.name() == u"class") {
      out.layoutClass = reader.readElementText().trimmed();
    } else if (reader.name() == u"connections") {
      while (reader.readNextStartElement()) {
        if (reader.name() == u"connection")
          out.rows.append(connectionRow(reader));
        else
          reader.skipCurrentElement();
      }
    } else {
      reader.skipCurrentElement();
    }
  }
  if (reader.hasError())
    fail(reader, reader.errorString());
  if (out.layoutClass.isEmpty())
    fail(reader, QStringLiteral("the layout names no class"));
}

// The layout copied token by token, all but the <connections> of <ui>.
QByteArray withoutConnections(const QByteArray& layout) {
  QByteArray copy;
  QXmlStreamReader reader(layout);
  QXmlStreamWriter writer(&copy);
  int depth = 0;
  while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::Invalid) {
    if (reader.isStartElement() && depth == 1 && reader.name() == u"connections") {
      reader.skipCurrentElement();
      continue;
    }
    depth += reader.isStartElement() ? 1 : reader.isEndElement() ? -1 : 0;
    writer.writeCurrentToken(reader);
  }
  if (reader.hasError())
    fail(reader, reader.errorString());
  return copy;
}

QString header(const QString& name, const Split& layout) {
  return QStringLiteral(
             "// Generated from %1.ui by forms/gen_layout_bindings.cpp: the layout's controls, "
             "as uic builds\n"
             "// them, and its connections, which TForm::setupLayout binds.\n"
             "#pragma once\n"
             "\n"
             "#include <array>\n"
             "\n"
             "#include \"forms/binding.h\"\n"
             "#include \"ui_%1_controls.h\"\n"
             "\n"
             "namespace quillon {\n"
             "\n"
             "template <>\n"
             "struct LayoutConnections<::Ui::%2> {\n"
             "  static constexpr std::array<LayoutBinding, %3> bindings{{\n"
             "%4  }};\n"
             "};\n"
             "\n"
             "}  // namespace quillon\n")
      .arg(name, layout.layoutClass)
      .arg(layout.rows.size())
      .arg(layout.rows.join(QString()));
}

// Written only when changed, so that what includes it is not rebuilt for nothing.
void writeIfChanged(const QString& path, const QByteArray& text) {
  QFile file(path);
  if (file.open(QIODevice::ReadOnly) && file.readAll() == text)
    return;
  file.close();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() ||
      !file.flush())
    throw Failure(QStringLiteral("cannot write %1").arg(path).toStdString());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_layout_bindings LAYOUT.ui OUT\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);
  try {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      throw Failure("cannot be read");
    const QByteArray text = file.readAll();
    Split layout;
    readConnections(text, layout);
    layout.controls = withoutConnections(text);
    const QString name = QFileInfo(path).completeBaseName();
    writeIfChanged(out + u'/' + name + QStringLiteral(".ui"), layout.controls);
    writeIfChanged(out + QStringLiteral("/ui_") + name + QStringLiteral(".h"),
                   header(name, layout).toUtf8());
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s: %s\n", argv[1], failure.what());
    return 1;
  }
  return 0;
}
