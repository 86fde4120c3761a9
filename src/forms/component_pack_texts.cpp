/*
 * Replaces fixed English texts by session messages through Qt's translation mechanism.
 * TranslateComponentPack creates one translator, whose constructor reads the messages for the
 * whole table into a hash; from then on translate only looks up that hash. The messages are
 * therefore those of the session at creation, and a later change of language does not reach an
 * installed translator. Installed holds the single instance that all calls share.
 */
#include "forms/component_pack_texts.h"

#include "forms/form_session.h"

#include <QCoreApplication>
#include <QPointer>

namespace forms {

namespace {

// The pack's own texts are English.
constexpr int EnglishLanguage = 1;

// Each text once; "Delete all selected records?" takes message 5430, the last the pack names for it.
constexpr PackText Texts[] = {
    {5428, "You cannot create recursive levels"},
    {5430, "Delete all selected records?"},
    {5429, "Delete record?"},
    {5431, "<No data to display>"},
    {5432, "Click here to add a new row"},
    {5433, "<Filter is Empty>"},
    {5435, "Customization"},
    {5434, "Columns"},
    {5436, "Drag a column header here to group by that column"},
    {2584, "Customize..."},
    {5437, "Click here to show/hide/move columns"},
    {5438, "Bands"},
    {5439, "Click here to show/hide/move bands"},
    {5440, "Rows"},
    {5441, "Missing an intermediary component!\r\nPlease add a %s component to the form.", 5442},
    {5443, "cxGrid does not exist"},
    {5444, "Component does not exist"},
    {5445, "Import error"},
    {5446, "Grid view does not exist"},
    {1230, "equals"},
    {4214, "does not equal"},
    {1231, "is less than"},
    {1232, "is less than or equal to"},
    {1233, "is greater than"},
    {1234, "is greater than or equal to"},
    {4215, "like"},
    {4216, "not like"},
    {1235, "between"},
    {5447, "not between"},
    {5448, "in"},
    {5449, "not in"},
    {4121, "is yesterday"},
    {4104, "is today"},
    {4120, "is tomorrow"},
    {4123, "is last week"},
    {4125, "is last month"},
    {4127, "is last year"},
    {5453, "is this week"},
    {5454, "is this month"},
    {5455, "is this year"},
    {4122, "is next week"},
    {4124, "is next month"},
    {4126, "is next year"},
    {1216, "and"},
    {1217, "or"},
    {1912, "not"},
    {2624, "blank"},
    {4193, "is blank"},
    {5456, "is not blank"},
    {4280, "begins with"},
    {5457, "does not begin with"},
    {5458, "ends with"},
    {5459, "does not end with"},
    {5460, "contains"},
    {5461, "does not contain"},
    {779, "(All)"},
    {50, "(Custom...)"},
    {5462, "(Blanks)"},
    {5463, "(NonBlanks)"},
    {1216, "AND"},
    {1217, "OR"},
    {5464, "NOT AND"},
    {5465, "NOT OR"},
    {5466, "Filter"},
    {5467, "Add &Condition"},
    {5468, "Add &Group"},
    {5469, "&Remove Row"},
    {5470, "Clear &All"},
    {5471, "press the button to add a new condition"},
    {5472, "applies to the following conditions"},
    {5473, "<root>"},
    {5474, "<empty>"},
    {5475, "Can't build filter from source"},
    {5476, "Custom Filter"},
    {5477, "Invalid value"},
    {5478, "Use"},
    {5479, "to represent any single character"},
    {5480, "to represent any series of characters"},
    {5481, "Show rows where:"},
    {5489, "Apply Filter"},
    {5482, "Filter builder"},
    {5483, "Open an existing filter"},
    {5484, "Save the active filter to file"},
    {5485, "&Save As..."},
    {5486, "&Open..."},
    {5487, "&Apply"},
    {23, "OK"},
    {24, "Cancel"},
    {5488, "Filters (*.flt)|*.flt"},
};

// The QPointer turns null when the translator is destroyed, so a later call can install a new one.
QPointer<ComponentPackTranslator>& Installed()
{
    static QPointer<ComponentPackTranslator> translator;
    return translator;
}

} // namespace

std::span<const PackText> ComponentPackTexts()
{
    return Texts;
}

ComponentPackTranslator::ComponentPackTranslator(QObject* parent) : QTranslator(parent)
{
    const FormSession& session = CurrentFormSession();
    // The table holds positive numbers; the session is asked for them negated.
    const auto common = [&session](int number) { return session.Message(-number, 0); };
    for (const PackText& row : Texts) {
        QString text = common(row.message);
        // Joined before the blank test: message 5441 is followed by CR LF and message 5442. If
        // both are blank, trimming removes the line break as well and the row is still left out.
        if (row.secondMessage != 0)
            text += QStringLiteral("\r\n") + common(row.secondMessage);
        // Keys are case-sensitive, so "and" and "AND" are separate entries although both take
        // message 1216.
        if (!text.trimmed().isEmpty())
            texts_.insert(QString::fromUtf8(row.text), text);
    }
    // The file name a new filter is offered under has a fixed Turkish name.
    texts_.insert(QStringLiteral("untitled.flt"), QStringLiteral("isimsiz.flt"));
}

ComponentPackTranslator::~ComponentPackTranslator()
{
    QCoreApplication::removeTranslator(this);
}

// A text that is not in the hash gives a null string, which tells Qt that there is no translation
// here, so it goes on to other translators or the source text. Context and plural count are
// ignored: "Cancel" is replaced wherever it is asked for through Qt's translation.
QString ComponentPackTranslator::translate(const char*, const char* sourceText, const char*, int) const
{
    return sourceText ? texts_.value(QString::fromUtf8(sourceText)) : QString();
}

ComponentPackTranslator* TranslateComponentPack(QObject& module)
{
    const FormSession& session = CurrentFormSession();
    // An existing translator is returned whatever module asks. In the other cases the result is
    // null and nothing is remembered, so a later call, for example once a session runs, tries
    // again.
    if (Installed() || !QCoreApplication::instance() || !session.Exists() || session.Language() == EnglishLanguage)
        return Installed();
    // Without its texts the pack shows its own: nothing of this may stop the module.
    try {
        // The module passed first owns the translator; destroying that module deletes it, and its
        // destructor takes it out of the application.
        auto* translator = new ComponentPackTranslator(&module);
        QCoreApplication::installTranslator(translator);
        // Recorded only after installation, so if the constructor throws, Installed stays empty
        // and the caller gets null.
        Installed() = translator;
    } catch (...) {
    }
    return Installed();
}

} // namespace forms
