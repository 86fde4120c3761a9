-- Every table TBLX is also reached as X, a plain writable view made by one rule at the end of the load.
-- The parameter tables' views show only the row of the session's branch or business unit (the head
-- office's without a registered session). A name that already belongs to another object keeps it.
-- Run ZQK_KISAADLAR again after adding tables.

CREATE PROCEDURE ZQK_KISAADLAR
AS
BEGIN
    SET NOCOUNT ON
    CREATE TABLE #KAPSAM (TABLO VARCHAR(128) NOT NULL, KOSUL VARCHAR(200) NOT NULL)
    INSERT INTO #KAPSAM (TABLO, KOSUL)
    SELECT T.TABLO, CASE T.KAPSAM
                        WHEN 'S' THEN 'SUBE_KODU = ISNULL(CAST(SESSION_CONTEXT(N''VORELK_SUBE_KODU'') AS SMALLINT), 0)'
                        ELSE 'ISLETME_KODU = ISNULL(CAST(SESSION_CONTEXT(N''VORELK_ISLETME_KODU'') AS SMALLINT), 0)'
                    END
    FROM (SELECT 'TBLPARAM' TABLO, 'S' KAPSAM
          UNION ALL SELECT 'TBLSFATUPRM', 'S'
          UNION ALL SELECT 'TBLAFATUPRM', 'S'
          UNION ALL SELECT 'TBLLOGPARAM', 'S'
          UNION ALL SELECT 'TBLMUHAPRM', 'I'
          UNION ALL SELECT 'TBLSTOKPARAM', 'I'
          UNION ALL SELECT 'TBLCARIPARAM', 'I'
          UNION ALL SELECT 'TBLURMPAR', 'I'
          UNION ALL SELECT 'TBLMRP2PARAM', 'I'
          UNION ALL SELECT 'TBLDEPPARAM', 'I'
          UNION ALL SELECT 'TBLMALIPRM', 'I'
          UNION ALL SELECT 'TBLCRMPARAM', 'I'
          UNION ALL SELECT 'TBLEFATPRM', 'S'
          UNION ALL SELECT 'TBLEARSIVPRM', 'S'
          UNION ALL SELECT 'TBLBNKPARAMSUBE', 'S') T

    DECLARE @TABLO VARCHAR(128), @AD VARCHAR(128), @KOSUL VARCHAR(200), @SQL VARCHAR(1000)
    SET @TABLO = ''
    WHILE 1 = 1
    BEGIN
        SET @TABLO = (SELECT MIN(TABLE_NAME) FROM INFORMATION_SCHEMA.TABLES
                      WHERE TABLE_TYPE = 'BASE TABLE' AND TABLE_NAME LIKE 'TBL%' AND TABLE_NAME > @TABLO)
        IF @TABLO IS NULL
            BREAK
        SET @AD = SUBSTRING(@TABLO, 4, 128)
        IF @AD <> '' AND OBJECT_ID(@AD) IS NULL
        BEGIN
            SET @KOSUL = (SELECT KOSUL FROM #KAPSAM WHERE TABLO = @TABLO)
            SET @SQL = 'CREATE VIEW ' + @AD + ' AS SELECT * FROM ' + @TABLO + ISNULL(' WHERE ' + @KOSUL, '')
            EXEC (@SQL)
        END
    END
    DROP TABLE #KAPSAM
END
GO

EXEC ZQK_KISAADLAR
GO
