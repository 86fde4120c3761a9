// TRehberBtn: the lookup button beside an edit; it opens the lookup list of a table and writes the chosen value
// into its edit.
#pragma once

#include "forms/buttons.h"

#include <QPointer>
#include <array>

namespace forms {

class TRehberBtn : public TVrnSpeedButton {
    Q_OBJECT
public:
    explicit TRehberBtn(QWidget* parent = nullptr);

    // "#" and a message number mean that message; setting it makes it the hint.
    QString LUFormCaption() const { return formCaption_; }
    void SetLUFormCaption(const QString& caption);
    QString LUTableName;
    std::array<QString, 5> LUFieldName; // columns 1 to 5
    std::array<QString, 5> LUDisStr;    // their titles, message numbers allowed as for the caption
    std::array<int, 5> LUFieldType{};   // their field types, 0 when not set
    QString LUMasterFields;             // handed to the lookup, which may change it
    QString LURestriction;
    int LUReturnFieldId = 0;
    QPointer<QWidget> LUCustomEdit; // receives the chosen value
    bool MultipleChoice = false;
    // The value chosen by the last click.
    QString ResultStr;

    // Clears the caption and shows the lookup picture, or "..." in bold for a multiple-choice button.
    void LoadLookUpIcon();
    // Called once the form has set the button up: the picture, and the hint from the tag when none is given.
    void Loaded();

    // The lookup of a click; a click runs it and then, unless it failed, signals Clicked.
    void RunLookup();

signals:
    // The form's click handler: it runs after the lookup.
    void Clicked();

private:
    // Whether the lookup shows single choice whatever the button says (REHBER / STANDART).
    static bool StandardLookup();
    QString LookupKey() const;

    QString formCaption_;
};

} // namespace forms
