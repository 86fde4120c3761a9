// The form's system menu: the commands that the family adds to every framework window (designers, common
// operation kind, currency guide, print list, tags), built once when the form is first shown; Alt+Space opens it.
#pragma once

namespace forms {

// The system commands, as the family numbers them.
enum SystemCommand {
    CmdFormDesigner = 1035,
    CmdScriptDesigner = 1077,
    CmdKeyControlsCaption = 1101,
    CmdAccountingVoucher = 1104,
    CmdGuideConditions = 1108,
    CmdCashModule = 1109,
    CmdCommonOperationKind = 1113,
    CmdCurrencyGuide = 1114,
    CmdDatabaseOperations = 1115,
    CmdPrintList = 1118,
    CmdUnitName = 1119,
    CmdMenuTags = 1120
};

} // namespace forms
