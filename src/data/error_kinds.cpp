/*
 * Decides whether an error text names a known server error by searching it for fixed tags. The
 * constant table pairs a SQL Server tag with an Oracle tag for each kind, and MessageIsOfKind
 * accepts either one. IsDBErrorKind takes the text out of an exception and hands it on to that
 * same search.
 */
#include "data/error_kinds.h"

#include "platform/exceptions.h"

#include <array>

namespace data {

namespace {

struct KindTags {
    const char* sqlServer; // nullptr: none
    const char* oracle;
};

// Indexed by TDBErrorKind. SQL Server tags have the form of the tagged error text: "MS-" state "," number.
constexpr std::array<KindTags, 31> Tags{{
    {"MS-23000,547", "ORA-02292"},    {"MS-23000,547", "ORA-02291"},   {"MS-42000,1801", nullptr},
    {"MS-42S02,208", "ORA-00942:"},   {"MS-42000,15025", nullptr},     {nullptr, "ORA-01543:"},
    {"MS-42S01,2714", "ORA-00955:"},  {"MS-42S11,1913", "ORA-00955:"}, {"MS-42S11,1779", "ORA-02260:"},
    {"MS-42S01,2714", "ORA-00955:"},  {nullptr, "ORA-01920:"},         {"MS-42000,33504", "ORA-28115"},
    {"MSSQLVALIDATION", "ORA-20000"}, {"MS-23000,2601", "ORA-00001"},  {"MS-42S01,3701", "ORA-00942"},
    {"MS-42S01,3701", "ORA-04080"},   {"MS-42S12,3703", "ORA-01418"},  {"MS-42S02,3701", "ORA-04043"},
    {"MS-42S21,2705", "ORA-01430"},   {"MS-42000,2111", nullptr},      {"MS-23000,2627", "ORA-00001"},
    {nullptr, "ORA-04081"},           {"MS-42S12,3728", nullptr},      {nullptr, "ORA-01408"},
    {nullptr, "ORA-02275"},           {nullptr, "ORA-02443"},          {nullptr, "ORA-01442"},
    {"MS-HYT00,1222", "ORA-30006"},   {"MS-40001,1205", "ORA-00060"},  {"MS-42000,3906", nullptr},
    {"MS-42000,1105", "ORA-01653"},
}};

bool Holds(const QString& message, const char* tag)
{
    return tag && message.contains(QLatin1String(tag), Qt::CaseSensitive);
}

} // namespace

// One message can be of several kinds: a text with MS-23000,547 answers true for both
// ChildRowsExist and ParentRowMissing, while the Oracle tags tell the two apart.
bool MessageIsOfKind(const QString& message, TDBErrorKind kind)
{
    // The kind's number is its index, so a new kind needs its row at the same place; at() throws
    // std::out_of_range beyond the table.
    const auto& tags = Tags.at(static_cast<std::size_t>(kind));
    return Holds(message, tags.sqlServer) || Holds(message, tags.oracle);
}

bool IsDBErrorKind(const std::exception* error, TDBErrorKind kind)
{
    if (!error)
        return false;
    if (const auto* framework = dynamic_cast<const platform::Exception*>(error))
        return MessageIsOfKind(framework->Message(), kind);
    return MessageIsOfKind(QString::fromUtf8(error->what()), kind);
}

} // namespace data
