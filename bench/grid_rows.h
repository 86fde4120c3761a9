// The grid benchmarks' company: one embedded database SIRKET2024 whose table TBLIZGARA holds 1,000,000 rows of
// ten columns of every kind a grid shows, and the statement that reads its first rows.
#pragma once

#include "family/connection_library.h"
#include "support/embedded_connection.h"

#include <QString>

namespace bench {

inline QString GridStatement(int rows)
{
    return QStringLiteral("SELECT * FROM TBLIZGARA WHERE ID <= %1").arg(rows);
}

// Makes the company in folder and installs the embedded connection library over it; the session must be bound.
inline void MakeGridCompany(const QString& folder)
{
    family::InstallConnectionLibrary({QStringLiteral("embedded"), folder, {}});
    testing_support::EmbeddedConnection(folder, {})->Run(QStringLiteral("CREATE DATABASE SIRKET2024"));
    const auto company = testing_support::EmbeddedConnection(folder, QStringLiteral("SIRKET2024"));
    company->Run(QStringLiteral("CREATE PROCEDURE ZQK_SETQUERYINFO @BILGI NVARCHAR(MAX), @EK NVARCHAR(10) AS RETURN"));
    company->Run(QStringLiteral(R"(
        CREATE TABLE TBLIZGARA (ID INT PRIMARY KEY, KOD VARCHAR(20), ISIM VARCHAR(40), TUTAR FLOAT, ADET INT,
                                TARIH DATETIME, GRUP VARCHAR(8), ORAN FLOAT, DURUM CHAR(1), ACIKLAMA VARCHAR(60));
        CREATE TABLE #D (N INT);
        INSERT INTO #D VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9);
        INSERT INTO TBLIZGARA
        SELECT I, 'K' + CAST(I AS VARCHAR(10)), 'Kart ' + CAST(I % 977 AS VARCHAR(10)), (I % 100003) * 7919 % 100003 * 1.25,
               I % 50, DATEADD(DAY, I % 365, '2024-01-01'), 'G' + CAST(I % 13 AS VARCHAR(2)), I % 100 / 3.0,
               CASE WHEN I % 2 = 0 THEN 'E' ELSE 'H' END, 'Satır ' + CAST(I AS VARCHAR(10))
        FROM (SELECT A.N + 10 * B.N + 100 * C.N + 1000 * D.N + 10000 * E.N + 100000 * F.N + 1 AS I
              FROM #D A, #D B, #D C, #D D, #D E, #D F) N)"));
}

} // namespace bench
