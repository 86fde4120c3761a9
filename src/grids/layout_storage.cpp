/*
 * Builds the names under which grid arrangements are stored, and saves, loads and deletes the
 * layout text under such a name. Both key functions read the current session when called, so the
 * same grid gets another key once the user, module or program changes. Saving and loading go
 * through a registry object opened for the caller's context, while deleting runs SQL on the table
 * directly.
 */
#include "grids/layout_storage.h"

#include "automation/caller_context.h"
#include "automation/registry.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "grids/grid_view.h"

#include <QStringList>

namespace grids {

namespace {

struct KeyParts {
    QString database;
    QString user;
    QString product = QStringLiteral("0");
    QString module = QStringLiteral("-1");
    QString program = QStringLiteral("-1");
};

KeyParts SessionParts()
{
    KeyParts parts;
    if (const auto* session = core::CurrentSession()) {
        parts.database = session->DataBaseName();
        parts.user = session->Vorelk_User_Name();
        parts.product = QString::number(session->VorelkPrgId());
        parts.module = QString::number(session->Vorelk_Modul());
        parts.program = QString::number(session->Vorelk_Program());
    }
    return parts;
}

std::shared_ptr<automation::VorelkRegistry> OpenLayoutKey(const QString& key)
{
    auto registry = std::make_shared<automation::VorelkRegistry>(automation::CallerContext(), true);
    registry->OpenKey(key, true);
    return registry;
}

} // namespace

QString CxGridLayoutKey(const QString& gridClass, const QString& gridName, const QString& formClass)
{
    const KeyParts parts = SessionParts();
    return QStringList{gridClass,  gridName,      formClass,    parts.database, gridName,
                       parts.user, parts.product, parts.module, parts.program}
        .join(QLatin1Char('_'));
}

QString StrGridLayoutKey(const QString& gridName)
{
    const KeyParts parts = SessionParts();
    // Empty parts keep their separators: without a session, a grid named grdA gives
    // VCXGRIDVIEW__grdA__0_-1_-1.
    return QStringLiteral("VCXGRIDVIEW_") +
           QStringList{parts.database, gridName, parts.user, parts.product, parts.module, parts.program}.join(
               QLatin1Char('_'));
}

void SaveGridLayout(const GridView& view, const QString& key)
{
    // One key serves as the registry key, the value's name and the view name inside the layout
    // text, so loading has to pass exactly the key used here.
    OpenLayoutKey(key)->WriteString(key, view.SaveLayout(key));
}

bool LoadGridLayout(GridView& view, const QString& key)
{
    const QString text = OpenLayoutKey(key)->ReadString(key);
    // No stored text is no layout; a layout of another number of columns belongs to an older grid.
    if (text.trimmed().isEmpty() || GridView::LayoutColumnCount(text) != view.Model().columnCount())
        return false;
    return view.RestoreLayout(text, key);
}

void DeleteGridLayout(const QString& key)
{
    data::TXQuery query;
    // The condition holds the name alone, in upper case, and no user. The statement does not go
    // through the registry object that saving and loading open.
    query.Execute(
        core::Sql("DELETE FROM {table} WHERE  REGNAME = {name}",
                  {{"table", core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("VORELKREGISTRY"))},
                   {"name", core::Trnk(data::AsciiUpper(key))}}));
}

} // namespace grids
