#include "forms/tab_sheet.h"

#include "platform/ui/control_properties.h"

#include <QTabWidget>

namespace forms {

TTabSheet* TTabSheet::AddTo(QTabWidget& pages, const QString& name, const QString& caption, int tag)
{
    auto* page = new TTabSheet;
    page->setObjectName(name);
    platform::ui::SetComponentTag(*page, tag);
    page->caption_ = caption;
    pages.addTab(page, caption);
    return page;
}

QTabWidget* TTabSheet::Pages() const
{
    // A page lives in the tab control's stack, whose parent is the tab control.
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* pages = qobject_cast<QTabWidget*>(parent))
            return pages;
    return nullptr;
}

QString TTabSheet::Caption() const
{
    const QTabWidget* pages = Pages();
    const int index = pages ? pages->indexOf(const_cast<TTabSheet*>(this)) : -1;
    return index >= 0 ? pages->tabText(index) : caption_;
}

void TTabSheet::SetCaption(const QString& caption)
{
    caption_ = caption;
    if (QTabWidget* pages = Pages())
        if (const int index = pages->indexOf(this); index >= 0)
            pages->setTabText(index, caption);
}

} // namespace forms
