#include "core/report_list.h"

#include "platform/exceptions.h"

#include <QTextStream>

namespace core {

namespace {

const QString RootName = QStringLiteral("RaporListesi");
const QString ListName = QStringLiteral("Raporlar");
const QString ItemName = QStringLiteral("Rapor");

thread_local bool useFormulaOneBook = false;
// The loading thread is the one that initialises this unit.
const bool loadingThreadMarked = [] {
    useFormulaOneBook = true;
    return true;
}();

qint64 NumberOf(const QDomElement& element, const QString& name)
{
    bool ok = false;
    const qint64 value = element.attribute(name).toLongLong(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(element.attribute(name)));
    return value;
}

} // namespace

std::uint8_t IRaporType::Tip() const
{
    return static_cast<std::uint8_t>(NumberOf(element_, QStringLiteral("Tip")));
}

void IRaporType::SetTip(std::uint8_t value)
{
    element_.setAttribute(QStringLiteral("Tip"), static_cast<unsigned>(value));
}

std::int32_t IRaporType::Modul() const
{
    return static_cast<std::int32_t>(NumberOf(element_, QStringLiteral("Modul")));
}

void IRaporType::SetModul(std::int32_t value)
{
    element_.setAttribute(QStringLiteral("Modul"), value);
}

QDomElement IRaporlarType::Item(int index) const
{
    int position = 0;
    for (QDomElement item = element_.firstChildElement(ItemName); !item.isNull();
         item = item.nextSiblingElement(ItemName), ++position)
        if (position == index)
            return item;
    throw platform::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int IRaporlarType::Count() const
{
    int count = 0;
    for (QDomElement item = element_.firstChildElement(ItemName); !item.isNull();
         item = item.nextSiblingElement(ItemName))
        ++count;
    return count;
}

IRaporType IRaporlarType::Rapor(int Index) const
{
    return IRaporType(Item(Index));
}

IRaporType IRaporlarType::Add()
{
    QDomElement item = element_.ownerDocument().createElement(ItemName);
    element_.appendChild(item);
    return IRaporType(item);
}

IRaporType IRaporlarType::Insert(int Index)
{
    QDomElement item = element_.ownerDocument().createElement(ItemName);
    if (Index >= Count())
        element_.appendChild(item);
    else
        element_.insertBefore(item, Item(Index));
    return IRaporType(item);
}

void IRaporlarType::Delete(int Index)
{
    element_.removeChild(Item(Index));
}

void IRaporlarType::Clear()
{
    while (Count() > 0)
        Delete(0);
}

void TReportList::ClearReportList()
{
    document_ = QDomDocument();
    document_.appendChild(
        document_.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
    document_.appendChild(document_.createElement(RootName));
}

IRaporlarType TReportList::Items()
{
    QDomElement root = document_.documentElement();
    QDomElement list = root.firstChildElement(ListName);
    if (list.isNull()) {
        list = document_.createElement(ListName);
        root.appendChild(list);
    }
    return IRaporlarType(list);
}

QString TReportList::XMLData() const
{
    QString text;
    QTextStream stream(&text);
    document_.documentElement().save(stream, 2);
    return text;
}

void TReportList::SetXMLData(const QString& value)
{
    QDomDocument parsed;
    QString error;
    int line = 0;
    int column = 0;
    if (!parsed.setContent(value, &error, &line, &column))
        throw platform::Exception(QStringLiteral("XML: %1 (line %2, column %3)").arg(error).arg(line).arg(column));
    if (parsed.documentElement().tagName() != RootName)
        throw platform::Exception(QStringLiteral("XML: the root element is not %1").arg(RootName));
    document_ = parsed;
}

bool UseFormulaOneBook()
{
    (void)loadingThreadMarked;
    return useFormulaOneBook;
}

void SetUseFormulaOneBook(bool value)
{
    useFormulaOneBook = value;
}

} // namespace core
