// The script objects of the string grids of both families and of their column definitions: cells, counts, the
// current cell, the columns' look, and for the query-bound grids their SQL, their state and their source query.
// Over the second family the members without a counterpart read -1.
#pragma once

#include "scripting/control_wrappers.h"

#include <QPointer>
#include <cstdint>
#include <functional>

namespace automation {
class TVrnComQuery;
}
namespace forms {
class TStrColumn;
class TStrGrid;
} // namespace forms
namespace grids {
class TStrColumn2;
class TStrGrid2;
class TVorelkGrid;
class TVorelkGrid2;
} // namespace grids
namespace data {
class TVrnStrings;
}

namespace scripting {

inline const QString IVrnTStrGridGuid = QStringLiteral("{3A8BD5C8-ECBC-4F1B-ABF5-4414B358BA90}");
inline const QString IVrnTXGridGuid = QStringLiteral("{88AA109D-D451-4E45-BC42-2F05492F9E6F}");
inline const QString IVrnTcxStrGridGuid = QStringLiteral("{1D4A8945-812D-4E52-9BDA-887CDEB6EEF1}");
inline const QString IVrnTcxXGridGuid = QStringLiteral("{873AC546-FBB7-49DD-9030-5EF13101F706}");
inline const QString IVrnTStrColumnGuid = QStringLiteral("{A6F23442-B35D-466A-828B-BC67BD34ED4D}");
inline const QString IVrnTStrColumn2Guid = QStringLiteral("{FB99838C-E622-4857-866F-CE44F5A28BAD}");

// What a grid of the first family reads for the members it has no value of.
constexpr std::int32_t NoGridValue = -1;

class VrnTStrGrid : public VrnTWinControl {
public:
    explicit VrnTStrGrid(QObject* Root, const QString& VrnIID = IVrnTStrGridGuid);

    forms::TStrGrid& GetVrnStrGrid() const;
    std::int32_t Get_Col();
    void Set_Col(std::int32_t Value);
    std::int32_t Get_ColCount();
    void Set_ColCount(std::int32_t Value);
    std::int32_t Get_DefaultRowHeight();
    void Set_DefaultRowHeight(std::int32_t Value);
    std::int32_t Get_FixedCols();
    void Set_FixedCols(std::int32_t Value);
    std::int32_t Get_FixedRows();
    void Set_FixedRows(std::int32_t Value);
    std::int32_t Get_LeftCol();
    void Set_LeftCol(std::int32_t Value);
    std::int32_t Get_Row();
    void Set_Row(std::int32_t Value);
    std::int32_t Get_RowCount();
    void Set_RowCount(std::int32_t Value);
    std::int32_t Get_TopRow();
    void Set_TopRow(std::int32_t Value);
    QString Get_Cells(std::int32_t ACol, std::int32_t ARow);
    void Set_Cells(std::int32_t ACol, std::int32_t ARow, const QString& Value);
    std::shared_ptr<platform::DispatchObject> Get_StrColumn(std::int32_t Index);
    // Not in the interface: reached only from the program.
    std::int32_t Get_DefaultColWidth();
    void Set_DefaultColWidth(std::int32_t Value);

    static const platform::MemberTable& Members();
};

class VrnTXGrid : public VrnTStrGrid {
public:
    explicit VrnTXGrid(QObject* Root, const QString& VrnIID = IVrnTXGridGuid);

    grids::TVorelkGrid& GetVrnXGrid() const;
    std::shared_ptr<platform::DispatchObject> Get_Sql();
    bool Get_Active();
    void Set_Active(bool Value);
    bool Get_IntegratedWithQuery();
    void Set_IntegratedWithQuery(bool Value);
    std::shared_ptr<automation::TVrnComQuery> Get_SourceCQuery();
    void Set_SourceCQuery(std::shared_ptr<automation::TVrnComQuery> Value);

    static const platform::MemberTable& Members();
};

class VrnTcxStrGrid : public VrnTWinControl {
public:
    explicit VrnTcxStrGrid(QObject* Root, const QString& VrnIID = IVrnTcxStrGridGuid);

    grids::TStrGrid2& GetVrnStrGrid() const;
    std::int32_t Get_Col();
    void Set_Col(std::int32_t Value);
    std::int32_t Get_ColCount();
    void Set_ColCount(std::int32_t Value);
    std::int32_t Get_DefaultRowHeight();
    void Set_DefaultRowHeight(std::int32_t Value);
    std::int32_t Get_FixedCols();
    void Set_FixedCols(std::int32_t Value);
    std::int32_t Get_LeftCol();
    void Set_LeftCol(std::int32_t Value);
    std::int32_t Get_Row();
    void Set_Row(std::int32_t Value);
    std::int32_t Get_RowCount();
    void Set_RowCount(std::int32_t Value);
    std::int32_t Get_TopRow();
    void Set_TopRow(std::int32_t Value);
    QString Get_Cells(std::int32_t ACol, std::int32_t ARow);
    void Set_Cells(std::int32_t ACol, std::int32_t ARow, const QString& Value);
    std::shared_ptr<platform::DispatchObject> Get_StrColumn(std::int32_t OrderIndex);
    // Not in the interface: reached only from the program.
    std::int32_t Get_DefaultColWidth();
    std::int32_t Get_FixedRows();

    static const platform::MemberTable& Members();
};

class VrnTcxXGrid : public VrnTcxStrGrid {
public:
    explicit VrnTcxXGrid(QObject* Root, const QString& VrnIID = IVrnTcxXGridGuid);

    grids::TVorelkGrid2& GetVrnXGrid() const;
    std::shared_ptr<platform::DispatchObject> Get_Sql();
    // Takes the lines of the list as the grid's SQL, through its setter.
    void Set_Sql(std::shared_ptr<data::TVrnStrings> Value);
    bool Get_Active();
    void Set_Active(bool Value);
    bool Get_IntegratedWithQuery();
    void Set_IntegratedWithQuery(bool Value);
    std::shared_ptr<automation::TVrnComQuery> Get_SourceCQuery();
    void Set_SourceCQuery(std::shared_ptr<automation::TVrnComQuery> Value);

    static const platform::MemberTable& Members();
};

// One column definition of a grid. It holds the grid guarded and finds the column in it at every call: a
// column the grid no longer has is gone.
template <class Grid, class Column>
class VrnStrColumnOf : public core::TBasisAutoIntfObject {
public:
    VrnStrColumnOf(Grid& grid, Column& column, const QString& VrnIID,
                   std::function<bool(QObject& grid, void* column)> present)
        : core::TBasisAutoIntfObject(VorelkComLibrary, VorelkComLibraryGuid, VrnIID),
          FStrColumn(&grid, &column, std::move(present))
    {
    }

    std::int32_t Get_Alignment();
    void Set_Alignment(std::int32_t Value);
    std::int32_t Get_Color();
    void Set_Color(std::int32_t Value);
    bool Get_ColMaxWidth();
    void Set_ColMaxWidth(bool Value);
    QString Get_DataField();
    void Set_DataField(const QString& Value);
    std::shared_ptr<platform::DispatchObject> Get_Font();
    std::int32_t Get_Width();
    void Set_Width(std::int32_t Value);
    QString Get_Title();
    void Set_Title(const QString& Value);
    std::int32_t Get_QJDType();
    void Set_QJDType(std::int32_t Value);
    bool Get_ColVisible();
    void Set_ColVisible(bool Value);
    bool Get_ColEnabled();
    void Set_ColEnabled(bool Value);
    bool Get_DrawGradient();
    void Set_DrawGradient(bool Value);
    bool Get_DrawOddColor();
    void Set_DrawOddColor(bool Value);

protected:
    Column& StrColumn() const
    {
        auto* column = FStrColumn.As<Column>();
        if (!column)
            ObjectNoLongerExists();
        return *column;
    }
    Grid& StrGrid() const
    {
        StrColumn();
        return static_cast<Grid&>(*FStrColumn.Anchor());
    }
    // Shows the definition's look in the grid.
    void Refresh();

    platform::ui::TLiveRef FStrColumn;
};

// A column definition of the first family; its writes go through the column's setters.
class VrnTStrColumn : public VrnStrColumnOf<forms::TStrGrid, forms::TStrColumn> {
public:
    VrnTStrColumn(forms::TStrGrid& Grid, forms::TStrColumn& Column);
    static const platform::MemberTable& Members();
};

// A column definition of the second family.
class VrnTStrColumn2 : public VrnStrColumnOf<grids::TStrGrid2, grids::TStrColumn2> {
public:
    VrnTStrColumn2(grids::TStrGrid2& Grid, grids::TStrColumn2& Column);
    static const platform::MemberTable& Members();
};

} // namespace scripting
