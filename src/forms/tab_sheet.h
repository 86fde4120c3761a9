// TTabSheet: a page of a tab control whose caption is the text of its tab, so that tags translate it.
#pragma once

#include <QWidget>

class QTabWidget;

namespace forms {

class TTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget* parent = nullptr) : QWidget(parent) {}

    // Adds a page with this caption to `pages` and gives it.
    static TTabSheet* AddTo(QTabWidget& pages, const QString& name, const QString& caption, int tag);

    // The text of the page's tab; the caption kept for it while the page is in no tab control.
    QString Caption() const;
    void SetCaption(const QString& caption);

private:
    QTabWidget* Pages() const;

    QString caption_;
};

} // namespace forms
