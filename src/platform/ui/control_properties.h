// The table of control classes: for each widget type its class names and the properties that translation,
// links, scripts and the command line read and write by name.
#pragma once

#include "platform/exceptions.h"
#include "platform/variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

class QMetaObject;
class QObject;

namespace platform::ui {

// A property that a control does not have, or a value it cannot take.
class EPropertyError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EPropertyError"); }
};

struct ControlProperty {
    QString name; // "Caption", "Text", "Checked", "ItemIndex" ...
    std::function<Variant(const QObject&)> read;
    std::function<void(QObject&, const Variant&)> write; // empty for a read-only property
};

// One widget type. Its class names come most derived first ("TVrnEdit", "TCustomMaskEdit"); the first is the
// control's class name, all of them count when asking whether a control inherits from a class. A type that
// only adds properties has none.
struct ControlClass {
    const QMetaObject* type;
    QStringList classNames;
    std::vector<ControlProperty> properties;
};

// Adds a widget type (the framework's own controls register theirs); a type registered again replaces its row.
void RegisterControlClass(ControlClass row);

// The class name of the most derived registered type of the object; its Qt class name when that type has none.
QString ControlClassName(const QObject& object);
// Every class name of the object, most derived first: its registered types' names, then its Qt class name.
QStringList ControlClassNames(const QObject& object);
// Whether the object's type or one of its registered ancestors carries the class name (letter case counts).
bool InheritsFromClassName(const QObject& object, const QString& className);

// Properties by name (letter case ignored), looked up from the most derived registered type upwards. Every
// object has "Name" (its objectName), "Tag" (the integer property "tag"), "Enabled", "Visible", "HelpKeyword" and
// "Hint".
bool HasProperty(const QObject& object, const QString& name);
bool CanWriteProperty(const QObject& object, const QString& name);
// Raise EPropertyError for a property the object does not have or cannot write.
Variant ReadProperty(const QObject& object, const QString& name);
void WriteProperty(QObject& object, const QString& name, const Variant& value);
// The names of the object's properties, most derived type first.
QStringList PropertyNames(const QObject& object);

// The component's tag: a message number for translation, 0 when none.
int ComponentTag(const QObject& object);
void SetComponentTag(QObject& object, int tag);

struct NamedTag {
    const char* name;
    int tag;
};
// Gives each named descendant of `root` its tag; a name that `root` does not hold is passed over.
void SetComponentTags(QObject& root, std::span<const NamedTag> tags);

} // namespace platform::ui
