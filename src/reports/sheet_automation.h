// A spreadsheet application reached by late-bound calls, over our own workbook model: the members that the
// Excel writer drives (workbooks, sheets, cells and ranges, formats, borders, page breaks, saving). It is
// registered under the program identifier "Excel.Application".
#pragma once

#include "platform/dispatch.h"

#include <QString>
#include <functional>
#include <memory>

namespace reports {

// Late-bound classes by program identifier.
using AutomationFactory = std::function<std::shared_ptr<platform::DispatchObject>()>;
void RegisterAutomationClass(const QString& progId, AutomationFactory factory);
void UnregisterAutomationClass(const QString& progId);
bool AutomationClassRegistered(const QString& progId);
// A new object of the class; raises platform::Exception when the class is not registered.
std::shared_ptr<platform::DispatchObject> CreateOleObject(const QString& progId);

inline const QString SpreadsheetApplicationId = QStringLiteral("Excel.Application");
// The application over our model.
std::shared_ptr<platform::DispatchObject> NewSheetApplication();
// The number of its file format for workbooks (Office Open XML) and for our own book.
constexpr int XlOpenXmlWorkbook = 51;
constexpr int XlOwnBook = 1;

} // namespace reports
