// The company's accounting-integration settings (invoice, stock, customer account and the four cheque and note
// portfolios) and the holders through which posting code reads them as 'E'/'H' and column names.
#pragma once

#include "core/session_types.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace erp {

// The table position of a 1-based index; another index raises "Hatalı sıra numarası.".
std::size_t Slot(std::int8_t index, int count);

// One switch and one account code, the smallest of the four settings interfaces. TIntegration
// below implements it, and TEnt reaches it through a shared pointer. The same interface serves the
// four cheque and note portfolios, so nothing in it tells which portfolio an object belongs to;
// that is decided by the holder it is handed to.
class IIntegration {
public:
    // Virtual so that deleting an implementation through a pointer to this interface runs the
    // implementation's own destructor and releases its QString. The other three interfaces have
    // one for the same reason.
    virtual ~IIntegration() = default;
    virtual core::WordBool Get_Integrated() const = 0;
    virtual void Set_Integrated(core::WordBool value) = 0;
    virtual QString Get_AccCode() const = 0;
    virtual void Set_AccCode(const QString& value) = 0;
};

// Two independent pairs, one for the customer side and one for the sales side, each made of a
// detail flag and an account code. Setting a flag leaves the code as it was and the other way
// round, so a caller that changes both has to make both calls.
class ICAIntegration {
public:
    virtual ~ICAIntegration() = default;
    virtual core::WordBool Get_SalesDetail() const = 0;
    virtual void Set_SalesDetail(core::WordBool value) = 0;
    virtual core::WordBool Get_CustomerDetail() const = 0;
    virtual void Set_CustomerDetail(core::WordBool value) = 0;
    virtual QString Get_CustomerAccCode() const = 0;
    virtual void Set_CustomerAccCode(const QString& value) = 0;
    virtual QString Get_SalesAccCode() const = 0;
    virtual void Set_SalesAccCode(const QString& value) = 0;
};

// Buying and sales accounts for stock. Each side has one detail flag, and the Ret codes have no
// flag of their own. The codes do not fall back on each other here: an empty Ret code is handed
// out as empty, not replaced by the ordinary one.
class IInventoryIntegration {
public:
    virtual ~IInventoryIntegration() = default;
    virtual core::WordBool Get_BuyingAccDetailed() const = 0;
    virtual void Set_BuyingAccDetailed(core::WordBool value) = 0;
    virtual QString Get_BuyingAccCode() const = 0;
    virtual void Set_BuyingAccCode(const QString& value) = 0;
    virtual QString Get_RetBuyingAccCode() const = 0;
    virtual void Set_RetBuyingAccCode(const QString& value) = 0;
    virtual core::WordBool Get_SalesAccDetailed() const = 0;
    virtual void Set_SalesAccDetailed(core::WordBool value) = 0;
    virtual QString Get_SalesAccCode() const = 0;
    virtual void Set_SalesAccCode(const QString& value) = 0;
    virtual QString Get_RetSalesAccCode() const = 0;
    virtual void Set_RetSalesAccCode(const QString& value) = 0;
    // These three are separate members, not an indexed table as in IInvoiceIntegration, so there
    // is no index to check and no exception for a wrong one. They are also apart from
    // SalesAccCode, which keeps its own value when any of them is set.
    virtual QString Get_SalesAccCode1() const = 0;
    virtual void Set_SalesAccCode1(const QString& value) = 0;
    virtual QString Get_SalesAccCode2() const = 0;
    virtual void Set_SalesAccCode2(const QString& value) = 0;
    virtual QString Get_SalesAccCode3() const = 0;
    virtual void Set_SalesAccCode3(const QString& value) = 0;
};

// Invoice settings: single flags, small int8_t codes and counts, and tables addressed by an index.
// Indexes start at 1 and their upper limit depends on the table: 4, 7 or 2 in TInvoiceIntegration.
// Each setter changes one value only, so agreement between related settings, such as a count and
// the table entries in use, is up to the caller.
class IInvoiceIntegration {
public:
    virtual ~IInvoiceIntegration() = default;
    virtual core::WordBool Get_SalesInvIntegrated() const = 0;
    virtual void Set_SalesInvIntegrated(core::WordBool value) = 0;
    virtual core::WordBool Get_PurchaseInvIntegrated() const = 0;
    virtual void Set_PurchaseInvIntegrated(core::WordBool value) = 0;
    virtual core::WordBool Get_WHTransferIntegrated() const = 0;
    virtual void Set_WHTransferIntegrated(core::WordBool value) = 0;
    virtual core::WordBool Get_SalesAccCodePerCode1() const = 0;
    virtual void Set_SalesAccCodePerCode1(core::WordBool value) = 0;
    // A plain number that does not limit the two tables below. With a count of 2, Get_SalesCode(4)
    // still returns the fourth entry and does not throw.
    virtual std::int8_t Get_SalesCodeCount() const = 0;
    virtual void Set_SalesCodeCount(std::int8_t value) = 0;
    // Get_CodeValue and Get_SalesCode address two separate tables of the same length, so the same
    // index can be used in both. Both carry raw int8_t codes; TFatura_entegre shows them as
    // characters.
    virtual std::int8_t Get_CodeValue(std::int8_t index) const = 0;
    virtual void Set_CodeValue(std::int8_t index, std::int8_t value) = 0;
    virtual std::int8_t Get_SalesCode(std::int8_t index) const = 0;
    virtual void Set_SalesCode(std::int8_t index, std::int8_t value) = 0;
    virtual core::WordBool Get_SalesDiscountIntegrated() const = 0;
    virtual void Set_SalesDiscountIntegrated(core::WordBool value) = 0;
    virtual core::WordBool Get_PurchaseDiscountIntegrated() const = 0;
    virtual void Set_PurchaseDiscountIntegrated(core::WordBool value) = 0;
    virtual core::WordBool Get_ChangeByCode2() const = 0;
    virtual void Set_ChangeByCode2(core::WordBool value) = 0;
    virtual std::int8_t Get_Code2Value() const = 0;
    virtual void Set_Code2Value(std::int8_t value) = 0;
    virtual QString Get_PurchaseAccCode(std::int8_t index) const = 0;
    virtual void Set_PurchaseAccCode(std::int8_t index, const QString& value) = 0;
    virtual QString Get_SalesDiscountAccCode(std::int8_t index) const = 0;
    virtual void Set_SalesDiscountAccCode(std::int8_t index, const QString& value) = 0;
    // The two cost code tables are shorter than the account tables around them. Index 3 is good
    // for Get_PurchaseAccCode but raises the index error here, so one loop bound cannot serve
    // both.
    virtual QString Get_PurchaseCostCode(std::int8_t index) const = 0;
    virtual void Set_PurchaseCostCode(std::int8_t index, const QString& value) = 0;
    virtual QString Get_SalesCostCode(std::int8_t index) const = 0;
    virtual void Set_SalesCostCode(std::int8_t index, const QString& value) = 0;
    virtual core::WordBool Get_SaveQuantityInfoOnAcc() const = 0;
    virtual void Set_SaveQuantityInfoOnAcc(core::WordBool value) = 0;
    virtual core::WordBool Get_ChangeSalesDiscOnPurch() const = 0;
    virtual void Set_ChangeSalesDiscOnPurch(core::WordBool value) = 0;
    virtual core::WordBool Get_MultipleVAT() const = 0;
    virtual void Set_MultipleVAT(core::WordBool value) = 0;
    // Like SalesCodeCount, this is stored on its own. Raising it neither creates nor clears
    // entries in the VAT tables, which have a fixed length of 7.
    virtual std::int8_t Get_VATCount() const = 0;
    virtual void Set_VATCount(std::int8_t value) = 0;
    // Passed as double, while TInvoiceIntegration stores it as float and TFatura_entegre hands it
    // on as a whole number. The precision a reader gets therefore depends on the layer it asks.
    virtual double Get_VATRatio(std::int8_t index) const = 0;
    virtual void Set_VATRatio(std::int8_t index, double value) = 0;
    virtual QString Get_DiscountedVATAccCode(std::int8_t index) const = 0;
    virtual void Set_DiscountedVATAccCode(std::int8_t index, const QString& value) = 0;
    virtual QString Get_PromiseVATAccCode(std::int8_t index) const = 0;
    virtual void Set_PromiseVATAccCode(std::int8_t index, const QString& value) = 0;
    // This pair and RetPaymentVAT hold text and follow the same 1 to 7 index as the other VAT
    // tables, although their names do not end in AccCode.
    virtual QString Get_RetDiscountedVAT(std::int8_t index) const = 0;
    virtual void Set_RetDiscountedVAT(std::int8_t index, const QString& value) = 0;
    virtual QString Get_RetPaymentVAT(std::int8_t index) const = 0;
    virtual void Set_RetPaymentVAT(std::int8_t index, const QString& value) = 0;
    virtual core::WordBool Get_DiscountPerItem() const = 0;
    virtual void Set_DiscountPerItem(core::WordBool value) = 0;
    virtual std::int8_t Get_DiscountID() const = 0;
    virtual void Set_DiscountID(std::int8_t value) = 0;
    virtual core::WordBool Get_PurchaseDiscountPerItem() const = 0;
    virtual void Set_PurchaseDiscountPerItem(core::WordBool value) = 0;
    virtual core::WordBool Get_SalesDiscountPerItem() const = 0;
    virtual void Set_SalesDiscountPerItem(core::WordBool value) = 0;
    virtual std::int8_t Get_PurchaseDiscountSalesCode() const = 0;
    virtual void Set_PurchaseDiscountSalesCode(std::int8_t value) = 0;
    virtual std::int8_t Get_SalesDiscountSalesCode() const = 0;
    virtual void Set_SalesDiscountSalesCode(std::int8_t value) = 0;
    virtual std::int8_t Get_QuantityID() const = 0;
    virtual void Set_QuantityID(std::int8_t value) = 0;
    virtual QString Get_RoundationAccCode() const = 0;
    virtual void Set_RoundationAccCode(const QString& value) = 0;
    virtual core::WordBool Get_VATPerItem() const = 0;
    virtual void Set_VATPerItem(core::WordBool value) = 0;
};

// Storage for one portfolio. It keeps its flag as a bool, whereas the other three implementations
// keep the WordBool they are given. A new object is switched off and has an empty account code.
class TIntegration : public IIntegration {
public:
    core::WordBool Get_Integrated() const override { return core::ToWordBool(FIntegrated); }
    // Any non-zero value counts as true. The number itself is not kept: 1 and 5 both read back as
    // whatever core::ToWordBool gives for true, so compare the result with 0 and not with the
    // value that was written.
    void Set_Integrated(core::WordBool value) override { FIntegrated = value != 0; }
    QString Get_AccCode() const override { return FAccCode; }
    void Set_AccCode(const QString& value) override { FAccCode = value; }

private:
    bool FIntegrated = false;
    QString FAccCode;
};

// Plain storage behind ICAIntegration. The flags are kept exactly as passed in, without reducing
// them to one true value, so readers should test them against 0, as YesNo does. There is no
// locking, and since holders share the object, use from several threads needs synchronisation
// outside it.
class TCAIntegration : public ICAIntegration {
public:
    core::WordBool Get_SalesDetail() const override { return FSalesDetail; }
    void Set_SalesDetail(core::WordBool value) override { FSalesDetail = value; }
    core::WordBool Get_CustomerDetail() const override { return FCustomerDetail; }
    void Set_CustomerDetail(core::WordBool value) override { FCustomerDetail = value; }
    QString Get_CustomerAccCode() const override { return FCustomerAccCode; }
    void Set_CustomerAccCode(const QString& value) override { FCustomerAccCode = value; }
    QString Get_SalesAccCode() const override { return FSalesAccCode; }
    void Set_SalesAccCode(const QString& value) override { FSalesAccCode = value; }

private:
    // The braces value-initialise the flags, so a new object starts from a defined state. Without
    // them a built-in integer member would hold an indeterminate value until its first setter
    // call. The QString members need no initialiser because their default constructor makes them
    // empty.
    core::WordBool FSalesDetail{};
    core::WordBool FCustomerDetail{};
    QString FCustomerAccCode;
    QString FSalesAccCode;
};

// Plain storage behind IInventoryIntegration, with no checks and no links between members. Text is
// returned by value, so changing a returned QString does not change the setting; only the setter
// does.
class TInventoryIntegration : public IInventoryIntegration {
public:
    core::WordBool Get_BuyingAccDetailed() const override { return FBuyingAccDetailed; }
    void Set_BuyingAccDetailed(core::WordBool value) override { FBuyingAccDetailed = value; }
    QString Get_BuyingAccCode() const override { return FBuyingAccCode; }
    void Set_BuyingAccCode(const QString& value) override { FBuyingAccCode = value; }
    QString Get_RetBuyingAccCode() const override { return FRetBuyingAccCode; }
    void Set_RetBuyingAccCode(const QString& value) override { FRetBuyingAccCode = value; }
    core::WordBool Get_SalesAccDetailed() const override { return FSalesAccDetailed; }
    void Set_SalesAccDetailed(core::WordBool value) override { FSalesAccDetailed = value; }
    QString Get_SalesAccCode() const override { return FSalesAccCode; }
    void Set_SalesAccCode(const QString& value) override { FSalesAccCode = value; }
    QString Get_RetSalesAccCode() const override { return FRetSalesAccCode; }
    void Set_RetSalesAccCode(const QString& value) override { FRetSalesAccCode = value; }
    QString Get_SalesAccCode1() const override { return FSalesAccCode1; }
    void Set_SalesAccCode1(const QString& value) override { FSalesAccCode1 = value; }
    QString Get_SalesAccCode2() const override { return FSalesAccCode2; }
    void Set_SalesAccCode2(const QString& value) override { FSalesAccCode2 = value; }
    QString Get_SalesAccCode3() const override { return FSalesAccCode3; }
    void Set_SalesAccCode3(const QString& value) override { FSalesAccCode3 = value; }

private:
    core::WordBool FBuyingAccDetailed{};
    QString FBuyingAccCode;
    QString FRetBuyingAccCode;
    core::WordBool FSalesAccDetailed{};
    QString FSalesAccCode;
    QString FRetSalesAccCode;
    QString FSalesAccCode1;
    QString FSalesAccCode2;
    QString FSalesAccCode3;
};

// Storage behind IInvoiceIntegration. Single values are kept as passed in, and table access goes
// through Slot before the array is touched. The limit given to Slot must equal the length of the
// std::array it guards, because operator[] does no range check itself. Changing the length of a
// table means changing the array and the limit in both its getter and its setter.
class TInvoiceIntegration : public IInvoiceIntegration {
public:
    core::WordBool Get_SalesInvIntegrated() const override { return FSalesInvIntegrated; }
    void Set_SalesInvIntegrated(core::WordBool value) override { FSalesInvIntegrated = value; }
    core::WordBool Get_PurchaseInvIntegrated() const override { return FPurchaseInvIntegrated; }
    void Set_PurchaseInvIntegrated(core::WordBool value) override { FPurchaseInvIntegrated = value; }
    core::WordBool Get_WHTransferIntegrated() const override { return FWHTransferIntegrated; }
    void Set_WHTransferIntegrated(core::WordBool value) override { FWHTransferIntegrated = value; }
    core::WordBool Get_SalesAccCodePerCode1() const override { return FSalesAccCodePerCode1; }
    void Set_SalesAccCodePerCode1(core::WordBool value) override { FSalesAccCodePerCode1 = value; }
    std::int8_t Get_SalesCodeCount() const override { return FSalesCodeCount; }
    // Not checked against the length of 4 of the tables below, so a count of 9 is stored and
    // returned as 9. Code that loops up to this count must keep its index within 1 to 4.
    void Set_SalesCodeCount(std::int8_t value) override { FSalesCodeCount = value; }
    // Index 1 reads position 0 and index 4 reads position 3. Index 0 or 5 makes Slot throw before
    // the array is read.
    std::int8_t Get_CodeValue(std::int8_t index) const override { return FCodeValue[Slot(index, 4)]; }
    // A wrong index throws and leaves the table as it was, since Slot has to return before there
    // is an element to assign to. The other indexed setters behave the same way.
    void Set_CodeValue(std::int8_t index, std::int8_t value) override { FCodeValue[Slot(index, 4)] = value; }
    std::int8_t Get_SalesCode(std::int8_t index) const override { return FSalesCode[Slot(index, 4)]; }
    void Set_SalesCode(std::int8_t index, std::int8_t value) override { FSalesCode[Slot(index, 4)] = value; }
    core::WordBool Get_SalesDiscountIntegrated() const override { return FSalesDiscountIntegrated; }
    void Set_SalesDiscountIntegrated(core::WordBool value) override { FSalesDiscountIntegrated = value; }
    core::WordBool Get_PurchaseDiscountIntegrated() const override { return FPurchaseDiscountIntegrated; }
    void Set_PurchaseDiscountIntegrated(core::WordBool value) override { FPurchaseDiscountIntegrated = value; }
    core::WordBool Get_ChangeByCode2() const override { return FChangeByCode2; }
    void Set_ChangeByCode2(core::WordBool value) override { FChangeByCode2 = value; }
    std::int8_t Get_Code2Value() const override { return FCode2Value; }
    void Set_Code2Value(std::int8_t value) override { FCode2Value = value; }
    // One of the seven tables of length 7: index 7 reads position 6, and index 8 throws.
    QString Get_PurchaseAccCode(std::int8_t index) const override { return FPurchaseAccCode[Slot(index, 7)]; }
    void Set_PurchaseAccCode(std::int8_t index, const QString& value) override
    {
        FPurchaseAccCode[Slot(index, 7)] = value;
    }
    QString Get_SalesDiscountAccCode(std::int8_t index) const override { return FSalesDiscountAccCode[Slot(index, 7)]; }
    void Set_SalesDiscountAccCode(std::int8_t index, const QString& value) override
    {
        FSalesDiscountAccCode[Slot(index, 7)] = value;
    }
    // Only indexes 1 and 2 are valid for the cost codes, so the limit here is 2 and not the 7 used
    // by the neighbouring tables.
    QString Get_PurchaseCostCode(std::int8_t index) const override { return FPurchaseCostCode[Slot(index, 2)]; }
    void Set_PurchaseCostCode(std::int8_t index, const QString& value) override
    {
        FPurchaseCostCode[Slot(index, 2)] = value;
    }
    QString Get_SalesCostCode(std::int8_t index) const override { return FSalesCostCode[Slot(index, 2)]; }
    void Set_SalesCostCode(std::int8_t index, const QString& value) override { FSalesCostCode[Slot(index, 2)] = value; }
    core::WordBool Get_SaveQuantityInfoOnAcc() const override { return FSaveQuantityInfoOnAcc; }
    void Set_SaveQuantityInfoOnAcc(core::WordBool value) override { FSaveQuantityInfoOnAcc = value; }
    core::WordBool Get_ChangeSalesDiscOnPurch() const override { return FChangeSalesDiscOnPurch; }
    void Set_ChangeSalesDiscOnPurch(core::WordBool value) override { FChangeSalesDiscOnPurch = value; }
    core::WordBool Get_MultipleVAT() const override { return FMultipleVAT; }
    void Set_MultipleVAT(core::WordBool value) override { FMultipleVAT = value; }
    std::int8_t Get_VATCount() const override { return FVATCount; }
    void Set_VATCount(std::int8_t value) override { FVATCount = value; }
    // The stored float widens to double without further loss, so the result is exactly the float
    // that was kept.
    double Get_VATRatio(std::int8_t index) const override { return FVATRatio[Slot(index, 7)]; }
    void Set_VATRatio(std::int8_t index, double value) override
    {
        // Narrowing to float keeps a whole ratio such as 18 exact, but 8.1 is rounded to the
        // nearest float and reads back as about 8.1000004. Comparing the result with 8.1 by ==
        // therefore fails.
        FVATRatio[Slot(index, 7)] = static_cast<float>(value);
    }
    QString Get_DiscountedVATAccCode(std::int8_t index) const override { return FDiscountedVATAccCode[Slot(index, 7)]; }
    void Set_DiscountedVATAccCode(std::int8_t index, const QString& value) override
    {
        FDiscountedVATAccCode[Slot(index, 7)] = value;
    }
    QString Get_PromiseVATAccCode(std::int8_t index) const override { return FPromiseVATAccCode[Slot(index, 7)]; }
    void Set_PromiseVATAccCode(std::int8_t index, const QString& value) override
    {
        FPromiseVATAccCode[Slot(index, 7)] = value;
    }
    // An entry that was never set is returned as an empty QString, not as an error. Only the index
    // is checked, here and in the other text tables.
    QString Get_RetDiscountedVAT(std::int8_t index) const override { return FRetDiscountedVAT[Slot(index, 7)]; }
    void Set_RetDiscountedVAT(std::int8_t index, const QString& value) override
    {
        FRetDiscountedVAT[Slot(index, 7)] = value;
    }
    QString Get_RetPaymentVAT(std::int8_t index) const override { return FRetPaymentVAT[Slot(index, 7)]; }
    void Set_RetPaymentVAT(std::int8_t index, const QString& value) override { FRetPaymentVAT[Slot(index, 7)] = value; }
    core::WordBool Get_DiscountPerItem() const override { return FDiscountPerItem; }
    void Set_DiscountPerItem(core::WordBool value) override { FDiscountPerItem = value; }
    std::int8_t Get_DiscountID() const override { return FDiscountID; }
    void Set_DiscountID(std::int8_t value) override { FDiscountID = value; }
    core::WordBool Get_PurchaseDiscountPerItem() const override { return FPurchaseDiscountPerItem; }
    void Set_PurchaseDiscountPerItem(core::WordBool value) override { FPurchaseDiscountPerItem = value; }
    core::WordBool Get_SalesDiscountPerItem() const override { return FSalesDiscountPerItem; }
    void Set_SalesDiscountPerItem(core::WordBool value) override { FSalesDiscountPerItem = value; }
    std::int8_t Get_PurchaseDiscountSalesCode() const override { return FPurchaseDiscountSalesCode; }
    void Set_PurchaseDiscountSalesCode(std::int8_t value) override { FPurchaseDiscountSalesCode = value; }
    std::int8_t Get_SalesDiscountSalesCode() const override { return FSalesDiscountSalesCode; }
    void Set_SalesDiscountSalesCode(std::int8_t value) override { FSalesDiscountSalesCode = value; }
    std::int8_t Get_QuantityID() const override { return FQuantityID; }
    void Set_QuantityID(std::int8_t value) override { FQuantityID = value; }
    QString Get_RoundationAccCode() const override { return FRoundationAccCode; }
    void Set_RoundationAccCode(const QString& value) override { FRoundationAccCode = value; }
    core::WordBool Get_VATPerItem() const override { return FVATPerItem; }
    void Set_VATPerItem(core::WordBool value) override { FVATPerItem = value; }

private:
    core::WordBool FSalesInvIntegrated{};
    core::WordBool FPurchaseInvIntegrated{};
    core::WordBool FWHTransferIntegrated{};
    core::WordBool FSalesAccCodePerCode1{};
    // Independent of the lengths of the two arrays after it, which always hold four entries.
    std::int8_t FSalesCodeCount{};
    // The length must stay equal to the limit of 4 in the Slot calls for this table and for
    // FSalesCode. The braces zero the entries, so an unset code reads as 0.
    std::array<std::int8_t, 4> FCodeValue{};
    std::array<std::int8_t, 4> FSalesCode{};
    core::WordBool FSalesDiscountIntegrated{};
    core::WordBool FPurchaseDiscountIntegrated{};
    core::WordBool FChangeByCode2{};
    std::int8_t FCode2Value{};
    // Length 7 matches the limit passed to Slot by this table's accessors. The arrays are fixed,
    // so setting an entry never moves the others or changes their indexes.
    std::array<QString, 7> FPurchaseAccCode{};
    std::array<QString, 7> FSalesDiscountAccCode{};
    // Length 2, matching the limit used by the cost code accessors.
    std::array<QString, 2> FPurchaseCostCode{};
    std::array<QString, 2> FSalesCostCode{};
    core::WordBool FSaveQuantityInfoOnAcc{};
    core::WordBool FChangeSalesDiscOnPurch{};
    core::WordBool FMultipleVAT{};
    std::int8_t FVATCount{};
    // Float elements, which is why Set_VATRatio narrows its double. Unset ratios read as 0.
    std::array<float, 7> FVATRatio{};
    std::array<QString, 7> FDiscountedVATAccCode{};
    std::array<QString, 7> FPromiseVATAccCode{};
    std::array<QString, 7> FRetDiscountedVAT{};
    std::array<QString, 7> FRetPaymentVAT{};
    core::WordBool FDiscountPerItem{};
    std::int8_t FDiscountID{};
    core::WordBool FPurchaseDiscountPerItem{};
    core::WordBool FSalesDiscountPerItem{};
    std::int8_t FPurchaseDiscountSalesCode{};
    std::int8_t FSalesDiscountSalesCode{};
    std::int8_t FQuantityID{};
    QString FRoundationAccCode;
    core::WordBool FVATPerItem{};
};

// 'E' for a true flag, 'H' for a false one; writing takes only 'E' as true.
inline QChar YesNo(core::WordBool value)
{
    // Tests against 0 and not against one particular true value, so 1 and -1 both give 'E'. This
    // matters because three of the four implementations hand back flags just as they were set.
    return value != 0 ? QLatin1Char('E') : QLatin1Char('H');
}
// The match is exact: 'H', a lower-case 'e', a blank and the null character all turn the flag off.
// A character produced by YesNo comes back to the same truth value, though not necessarily to the
// same non-zero number.
inline core::WordBool FromYesNo(QChar value)
{
    return core::ToWordBool(value == QLatin1Char('E'));
}
// A small code as the character of that code.
inline QChar CodeChar(std::int8_t code)
{
    // The step through uint8_t prevents sign extension: -1 becomes 255 and then U+00FF, where a
    // direct cast to char16_t would give U+FFFF. The code is a character code and not a digit, so
    // 65 gives 'A', while 1 gives U+0001 and not '1'.
    return QChar(static_cast<char16_t>(static_cast<std::uint8_t>(code)));
}
// The reverse of CodeChar for the characters that CodeChar produces: 'A' gives 65, and U+00FF
// gives -1 again. The digit character '1' gives 49, so a caller who means the number 1 has to pass
// U+0001.
inline std::int8_t CharCode(QChar value)
{
    return static_cast<std::int8_t>(value.unicode());
}

// A view of the customer account settings under column names. It holds no values of its own: each
// call goes straight to the shared ICAIntegration, so a write made through one holder is seen at
// once by any other holder of the same object.
class TCari_entegre {
public:
    // The pointer must not be null. It is not tested here, and every other method dereferences it.
    explicit TCari_entegre(std::shared_ptr<ICAIntegration> integration) : F(std::move(integration)) {}
    // Gives access to the full interface, for example to read a flag as WordBool instead of 'E' or
    // 'H'. The reference does not share ownership, so it must not outlive the last shared pointer
    // to the object. It is writable even though the method is const, because only the pointer
    // belongs to the holder.
    ICAIntegration& Integration() const { return *F; }
    QString must_hes_kod() const { return F->Get_CustomerAccCode(); }
    void Set_must_hes_kod(const QString& value) { F->Set_CustomerAccCode(value); }
    // The name says nothing of the setting it maps to: muh_mustd is the CustomerDetail flag and
    // muh_satd further down is SalesDetail. With the flag at 1 the result is 'E'; writing 'H'
    // through the setter stores the false value from core::ToWordBool.
    QChar muh_mustd() const { return YesNo(F->Get_CustomerDetail()); }
    void Set_muh_mustd(QChar value) { F->Set_CustomerDetail(FromYesNo(value)); }
    QString sat_hes_kod() const { return F->Get_SalesAccCode(); }
    void Set_sat_hes_kod(const QString& value) { F->Set_SalesAccCode(value); }
    QChar muh_satd() const { return YesNo(F->Get_SalesDetail()); }
    void Set_muh_satd(QChar value) { F->Set_SalesDetail(FromYesNo(value)); }

private:
    std::shared_ptr<ICAIntegration> F;
};

// The stock counterpart of TCari_entegre, with the same forwarding and the same need for a
// non-null pointer. The alis names map to Buying, satis to Sales, iadeal to RetBuying and iadesat
// to RetSales. Keep the last two apart when editing, since both are QString and a swap would still
// compile.
class TStok_entegre {
public:
    explicit TStok_entegre(std::shared_ptr<IInventoryIntegration> integration) : F(std::move(integration)) {}
    IInventoryIntegration& Integration() const { return *F; }
    QString alis_hes_kod() const { return F->Get_BuyingAccCode(); }
    void Set_alis_hes_kod(const QString& value) { F->Set_BuyingAccCode(value); }
    QChar alis_hes_det() const { return YesNo(F->Get_BuyingAccDetailed()); }
    void Set_alis_hes_det(QChar value) { F->Set_BuyingAccDetailed(FromYesNo(value)); }
    QString iadeal_hes_kod() const { return F->Get_RetBuyingAccCode(); }
    void Set_iadeal_hes_kod(const QString& value) { F->Set_RetBuyingAccCode(value); }
    QString iadesat_hes_kod() const { return F->Get_RetSalesAccCode(); }
    void Set_iadesat_hes_kod(const QString& value) { F->Set_RetSalesAccCode(value); }
    QString satis_hes_kod() const { return F->Get_SalesAccCode(); }
    void Set_satis_hes_kod(const QString& value) { F->Set_SalesAccCode(value); }
    // The numbered names go one to one to SalesAccCode1 to SalesAccCode3. They start with sat and
    // not satis, which separates them from satis_hes_kod, the holder's name for the unnumbered
    // SalesAccCode.
    QString sat_hes_kod1() const { return F->Get_SalesAccCode1(); }
    void Set_sat_hes_kod1(const QString& value) { F->Set_SalesAccCode1(value); }
    QString sat_hes_kod2() const { return F->Get_SalesAccCode2(); }
    void Set_sat_hes_kod2(const QString& value) { F->Set_SalesAccCode2(value); }
    QString sat_hes_kod3() const { return F->Get_SalesAccCode3(); }
    void Set_sat_hes_kod3(const QString& value) { F->Set_SalesAccCode3(value); }
    QChar satis_hes_det() const { return YesNo(F->Get_SalesAccDetailed()); }
    void Set_satis_hes_det(QChar value) { F->Set_SalesAccDetailed(FromYesNo(value)); }

private:
    std::shared_ptr<IInventoryIntegration> F;
};

// The invoice settings under column names, converted in three ways: flags become 'E' or 'H'
// through YesNo, small codes become characters through CodeChar, and counts and texts pass
// unchanged. Table methods take an int index and cast it to the int8_t the interface expects. The
// range check happens in the implementation, so with TInvoiceIntegration a wrong index such as 0
// surfaces here as its platform::Exception.
class TFatura_entegre {
public:
    explicit TFatura_entegre(std::shared_ptr<IInvoiceIntegration> integration) : F(std::move(integration)) {}
    IInvoiceIntegration& Integration() const { return *F; }
    QChar satis_fatura_ent() const { return YesNo(F->Get_SalesInvIntegrated()); }
    void Set_satis_fatura_ent(QChar value) { F->Set_SalesInvIntegrated(FromYesNo(value)); }
    QChar alis_fatura_ent() const { return YesNo(F->Get_PurchaseInvIntegrated()); }
    void Set_alis_fatura_ent(QChar value) { F->Set_PurchaseInvIntegrated(FromYesNo(value)); }
    QChar depo_trans_ent() const { return YesNo(F->Get_WHTransferIntegrated()); }
    void Set_depo_trans_ent(QChar value) { F->Set_WHTransferIntegrated(FromYesNo(value)); }
    QChar okod1_satmuhkodd() const { return YesNo(F->Get_SalesAccCodePerCode1()); }
    void Set_okod1_satmuhkodd(QChar value) { F->Set_SalesAccCodePerCode1(FromYesNo(value)); }
    // Stays a number, unlike the codes below: a count of 3 is returned as 3 and not as a
    // character.
    std::int8_t satis_kod_adeti() const { return F->Get_SalesCodeCount(); }
    void Set_satis_kod_adeti(std::int8_t value) { F->Set_SalesCodeCount(value); }
    // The index is still 1-based; the holder does not shift it. If entry 2 holds 65,
    // Get_CodeValue(2) returns 'A', and an entry never set in TInvoiceIntegration returns the null
    // character.
    QChar Get_CodeValue(int index) const { return CodeChar(F->Get_CodeValue(static_cast<std::int8_t>(index))); }
    void Set_CodeValue(int index, QChar value) { F->Set_CodeValue(static_cast<std::int8_t>(index), CharCode(value)); }
    QChar Get_SalesCode(int index) const { return CodeChar(F->Get_SalesCode(static_cast<std::int8_t>(index))); }
    void Set_SalesCode(int index, QChar value) { F->Set_SalesCode(static_cast<std::int8_t>(index), CharCode(value)); }
    QChar sat_isk_ent() const { return YesNo(F->Get_SalesDiscountIntegrated()); }
    void Set_sat_isk_ent(QChar value) { F->Set_SalesDiscountIntegrated(FromYesNo(value)); }
    QChar alis_isk_ent() const { return YesNo(F->Get_PurchaseDiscountIntegrated()); }
    void Set_alis_isk_ent(QChar value) { F->Set_PurchaseDiscountIntegrated(FromYesNo(value)); }
    QChar ozelkod2degisim() const { return YesNo(F->Get_ChangeByCode2()); }
    void Set_ozelkod2degisim(QChar value) { F->Set_ChangeByCode2(FromYesNo(value)); }
    // A code and not a flag, so it goes through CodeChar, while ozelkod2degisim just above is an
    // 'E' or 'H' value. Mixing the two conversions would turn a stored code of 65 into 'E'.
    QChar ozelkod2degeri() const { return CodeChar(F->Get_Code2Value()); }
    void Set_ozelkod2degeri(QChar value) { F->Set_Code2Value(CharCode(value)); }
    QString Get_PurchaseAccCode(int index) const { return F->Get_PurchaseAccCode(static_cast<std::int8_t>(index)); }
    void Set_PurchaseAccCode(int index, const QString& value)
    {
        F->Set_PurchaseAccCode(static_cast<std::int8_t>(index), value);
    }
    QString Get_SalesDiscountAccCode(int index) const
    {
        return F->Get_SalesDiscountAccCode(static_cast<std::int8_t>(index));
    }
    void Set_SalesDiscountAccCode(int index, const QString& value)
    {
        F->Set_SalesDiscountAccCode(static_cast<std::int8_t>(index), value);
    }
    // Takes 1 or 2 only with TInvoiceIntegration, unlike the account code methods above, which go
    // up to 7.
    QString Get_PurchaseCostCode(int index) const { return F->Get_PurchaseCostCode(static_cast<std::int8_t>(index)); }
    void Set_PurchaseCostCode(int index, const QString& value)
    {
        F->Set_PurchaseCostCode(static_cast<std::int8_t>(index), value);
    }
    QString Get_SalesCostCode(int index) const { return F->Get_SalesCostCode(static_cast<std::int8_t>(index)); }
    void Set_SalesCostCode(int index, const QString& value)
    {
        F->Set_SalesCostCode(static_cast<std::int8_t>(index), value);
    }
    QChar mik_muha_gecsin() const { return YesNo(F->Get_SaveQuantityInfoOnAcc()); }
    void Set_mik_muha_gecsin(QChar value) { F->Set_SaveQuantityInfoOnAcc(FromYesNo(value)); }
    QChar sat_isk_al_degis() const { return YesNo(F->Get_ChangeSalesDiscOnPurch()); }
    void Set_sat_isk_al_degis(QChar value) { F->Set_ChangeSalesDiscOnPurch(FromYesNo(value)); }
    QChar birden_fazla_kdv() const { return YesNo(F->Get_MultipleVAT()); }
    void Set_birden_fazla_kdv(QChar value) { F->Set_MultipleVAT(FromYesNo(value)); }
    // A number like satis_kod_adeti, and likewise no bound for the indexed VAT methods that
    // follow.
    std::int8_t kac_kdv() const { return F->Get_VATCount(); }
    void Set_kac_kdv(std::int8_t value) { F->Set_VATCount(value); }
    std::int32_t Get_VATRatio(int index) const
    {
        // The cast drops the fraction towards zero, so a stored 8.5 is returned as 8. Reading a
        // ratio here and writing it back would therefore store 8; use Integration().Get_VATRatio
        // where the fraction counts.
        return static_cast<std::int32_t>(F->Get_VATRatio(static_cast<std::int8_t>(index)));
    }
    // The whole number converts to double without loss and then to float in TInvoiceIntegration,
    // so a ratio such as 18 comes back as 18.
    void Set_VATRatio(int index, std::int32_t value) { F->Set_VATRatio(static_cast<std::int8_t>(index), value); }
    QString Get_DiscountedVATAccCode(int index) const
    {
        return F->Get_DiscountedVATAccCode(static_cast<std::int8_t>(index));
    }
    void Set_DiscountedVATAccCode(int index, const QString& value)
    {
        F->Set_DiscountedVATAccCode(static_cast<std::int8_t>(index), value);
    }
    QString Get_PromiseVATAccCode(int index) const { return F->Get_PromiseVATAccCode(static_cast<std::int8_t>(index)); }
    void Set_PromiseVATAccCode(int index, const QString& value)
    {
        F->Set_PromiseVATAccCode(static_cast<std::int8_t>(index), value);
    }
    // iadekdvind maps to RetDiscountedVAT and iadekdvode below to RetPaymentVAT. The names differ
    // only at the end and both tables hold text, so a mix-up would not be caught by the compiler.
    QString Get_iadekdvind(int index) const { return F->Get_RetDiscountedVAT(static_cast<std::int8_t>(index)); }
    void Set_iadekdvind(int index, const QString& value)
    {
        F->Set_RetDiscountedVAT(static_cast<std::int8_t>(index), value);
    }
    QString Get_iadekdvode(int index) const { return F->Get_RetPaymentVAT(static_cast<std::int8_t>(index)); }
    void Set_iadekdvode(int index, const QString& value)
    {
        F->Set_RetPaymentVAT(static_cast<std::int8_t>(index), value);
    }
    QChar malbazinda_iskonto() const { return YesNo(F->Get_DiscountPerItem()); }
    void Set_malbazinda_iskonto(QChar value) { F->Set_DiscountPerItem(FromYesNo(value)); }
    // Returns the character whose code is the stored ID. An ID of 49 appears as '1', and writing
    // '2' stores 50, so code that reads DiscountID through the interface sees the character code
    // and not the digit.
    QChar hangi_iskonto() const { return CodeChar(F->Get_DiscountID()); }
    void Set_hangi_iskonto(QChar value) { F->Set_DiscountID(CharCode(value)); }
    QChar alisk_mbaz() const { return YesNo(F->Get_PurchaseDiscountPerItem()); }
    void Set_alisk_mbaz(QChar value) { F->Set_PurchaseDiscountPerItem(FromYesNo(value)); }
    QChar satisk_mbaz() const { return YesNo(F->Get_SalesDiscountPerItem()); }
    void Set_satisk_mbaz(QChar value) { F->Set_SalesDiscountPerItem(FromYesNo(value)); }
    // Same character form as hangi_iskonto. alisk names belong to the purchase side and satisk
    // names to the sales side; for each side the mbaz member is a flag and the satkod member a
    // code.
    QChar alisk_hangi_satkod() const { return CodeChar(F->Get_PurchaseDiscountSalesCode()); }
    void Set_alisk_hangi_satkod(QChar value) { F->Set_PurchaseDiscountSalesCode(CharCode(value)); }
    QChar satisk_hangi_satkod() const { return CodeChar(F->Get_SalesDiscountSalesCode()); }
    void Set_satisk_hangi_satkod(QChar value) { F->Set_SalesDiscountSalesCode(CharCode(value)); }
    // Also a character code, although the stored QuantityID is a number: 50 is returned as '2'.
    QChar hangi_miktar() const { return CodeChar(F->Get_QuantityID()); }
    void Set_hangi_miktar(QChar value) { F->Set_QuantityID(CharCode(value)); }
    QString yuvarlamakodu() const { return F->Get_RoundationAccCode(); }
    void Set_yuvarlamakodu(const QString& value) { F->Set_RoundationAccCode(value); }
    QChar malBazKdv() const { return YesNo(F->Get_VATPerItem()); }
    void Set_malBazKdv(QChar value) { F->Set_VATPerItem(FromYesNo(value)); }

private:
    // Shared ownership keeps the settings object alive as long as the holder exists. Copying the
    // holder copies only this pointer, so both copies work on the same settings.
    std::shared_ptr<IInvoiceIntegration> F;
};

// The four portfolios share one base and differ only in their column names.
class TEnt {
public:
    // The derived holders inherit this constructor, so they too are built from a shared pointer,
    // which must not be null. TEnt has no virtual destructor: destroy a holder through its own
    // type and not through a TEnt pointer.
    explicit TEnt(std::shared_ptr<IIntegration> integration) : F(std::move(integration)) {}
    // The only public member besides the constructor. Code that does not care about the portfolio
    // can take a TEnt reference and read the switch and the account code from here.
    IIntegration& Integration() const { return *F; }

protected:
    // These four are protected so that callers see only the column names of the derived classes.
    // The 'E' and 'H' conversion for the portfolios is done here, and a change to it reaches the
    // four of them together.
    QChar Ent() const { return YesNo(F->Get_Integrated()); }
    void SetEnt(QChar value) { F->Set_Integrated(FromYesNo(value)); }
    QString HesKod() const { return F->Get_AccCode(); }
    void SetHesKod(const QString& value) { F->Set_AccCode(value); }

private:
    std::shared_ptr<IIntegration> F;
};

// Customer promissory notes.
class TMSenEnt : public TEnt {
public:
    using TEnt::TEnt;
    QChar msen_ent() const { return Ent(); }
    // Set_msen_ent('E') goes through SetEnt and FromYesNo to Set_Integrated, and TIntegration
    // stores true, so msen_ent() then returns 'E'. Any other character stores false and reads back
    // as 'H'.
    void Set_msen_ent(QChar value) { SetEnt(value); }
    QString msen_hes_kod() const { return HesKod(); }
    void Set_msen_hes_kod(const QString& value) { SetHesKod(value); }
};

// Customer cheques.
class TMCekEnt : public TEnt {
public:
    using TEnt::TEnt;
    // The class fixes the column names only. Which settings are read depends on the IIntegration
    // passed to the constructor, and since the four holders accept the same pointer type, handing
    // over another portfolio's object compiles and reads that portfolio's values.
    QChar mcek_ent() const { return Ent(); }
    void Set_mcek_ent(QChar value) { SetEnt(value); }
    QString mcek_hes_kod() const { return HesKod(); }
    void Set_mcek_hes_kod(const QString& value) { SetHesKod(value); }
};

// The company's own promissory notes.
class TBSenEnt : public TEnt {
public:
    using TEnt::TEnt;
    // The b names here and in TBCekEnt stand beside the m names above and differ by one letter, so
    // check the prefix when copying code between the holders.
    QChar bsen_ent() const { return Ent(); }
    void Set_bsen_ent(QChar value) { SetEnt(value); }
    QString bsen_hes_kod() const { return HesKod(); }
    void Set_bsen_hes_kod(const QString& value) { SetHesKod(value); }
};

// The company's own cheques.
class TBCekEnt : public TEnt {
public:
    using TEnt::TEnt;
    QChar bcek_ent() const { return Ent(); }
    void Set_bcek_ent(QChar value) { SetEnt(value); }
    // Independent of the switch: the account code is returned even when bcek_ent() is 'H', so a
    // caller has to look at the switch itself.
    QString bcek_hes_kod() const { return HesKod(); }
    void Set_bcek_hes_kod(const QString& value) { SetHesKod(value); }
};

} // namespace erp
