// The English texts that the grid, filter and dialog parts show of themselves (the standard buttons of Qt's
// dialogs among them), replaced by the common messages of the session's language.
#pragma once

#include <QHash>
#include <QString>
#include <QTranslator>
#include <span>

namespace forms {

// One text and the common message that replaces it; a second number is joined to the first with CR LF.
struct PackText {
    int message;
    const char* text;
    int secondMessage = 0;
};
std::span<const PackText> ComponentPackTexts();

// Installed in the application for its lifetime: answers each of the texts with its message, whatever the
// context asking; an empty message leaves the text as it is.
class ComponentPackTranslator : public QTranslator {
    Q_OBJECT
public:
    explicit ComponentPackTranslator(QObject* parent = nullptr);
    ~ComponentPackTranslator() override;
    bool isEmpty() const override { return texts_.isEmpty(); }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;

private:
    QHash<QString, QString> texts_;
};

// Installs the translator once for the module, unless no session runs or it works in English (language 1), the
// pack's own language; errors are ignored. Gives the translator, or none.
ComponentPackTranslator* TranslateComponentPack(QObject& module);

} // namespace forms
