// What the restriction editor calls the columns of the master tables a transfer restricts (stock cards, customer
// cards, the chart of accounts): the captions the cards themselves show, in the session's language.
#pragma once

#include <QString>
#include <QStringList>

namespace data {
class TXQuery;
}

namespace transfer {

// One line "COLUMN=caption" for each column of Dataset (opened when closed), in its field order, as the
// restriction editor takes descriptions; a column of Table without a caption is captioned with its own name.
QStringList ColumnCaptions(const QString& Table, data::TXQuery& Dataset);
// The caption of one column of Table; empty when it has none.
QString ColumnCaption(const QString& Table, const QString& Column);

} // namespace transfer
