// TVorelkAyKodu: a two-digit month edit in the session's calendar, giving the database month and the first and
// last day of the month around a reference date.
#pragma once

#include "forms/vrn_edit.h"

namespace forms {

class TVorelkAyKodu : public TVrnEdit {
    Q_OBJECT
public:
    explicit TVorelkAyKodu(QWidget* parent = nullptr);

    // The typed month; reading any of these while the text is not an integer raises EConvertError.
    int AsTextMonthCode() const;
    int AsDBMonthCode() const;
    int AsMonthCode() const;
    int AsTextYearCode() const;
    int AsYearCode() const;
    int AsTextDayCode() const;
    int AsDayCode() const;
    platform::TDateTime AsFirstDayDateOfMonth() const;
    platform::TDateTime AsLastDayDateOfMonth() const;
    platform::TDateTime DateValue() const { return internalDate_; }
    // The reference date (today when not above 0); its month becomes the text.
    void SetDateValue(platform::TDateTime date);
    // Stands in for the inherited text: the month is read only through the properties above.
    int Text() const { return -1; }
    QString LastMonth() const { return lastMonth_; }

    void Loaded() override;

protected:
    void DoExit() override;
    QSize sizeHint() const override;

private:
    void ApplyFixedSettings();
    int TypedMonth() const;

    platform::TDateTime internalDate_;
    QString lastMonth_;
};

} // namespace forms
