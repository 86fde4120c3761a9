// The stored arrangement of a grid view: its key per user, database, form and grid, product line, module and
// program, kept as one text value of the database registry.
#pragma once

#include <QString>

namespace grids {

class GridView;

// Nine parts joined by "_": the grid's class and name, the form's class, the database, the grid's name again,
// the user name, the product line id, the running module and program (without a session: empty, 0, -1, -1).
QString CxGridLayoutKey(const QString& gridClass, const QString& gridName, const QString& formClass);
// "VCXGRIDVIEW_" and the database, the grid's name, the user name, the product line id, module and program.
QString StrGridLayoutKey(const QString& gridName);

// Writes the view's arrangement under the key, for the current user.
void SaveGridLayout(const GridView& view, const QString& key);
// Applies the stored arrangement when there is one with as many columns as the view; whether it applied.
bool LoadGridLayout(GridView& view, const QString& key);
// Deletes the stored arrangement of every user under that name; the view keeps its arrangement until it is
// built again.
void DeleteGridLayout(const QString& key);

} // namespace grids
