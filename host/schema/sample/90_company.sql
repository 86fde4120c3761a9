-- Fills an empty company with the sample business of year @YIL at scale @OLCEK (K): 20 x K stocks and
-- customers, 2 x K customer accounts, 1,000 x K stock movements, customer movements and ledger lines, and
-- the fixed documents, banks, cheques and notes. The same arguments always give the same data, record
-- stamps included: a row is recorded on its own date.
-- Run in a new company that ZQK_SIRKETKUR has set up: EXEC ZQK_ORNEKSIRKET <year>, <scale>

CREATE PROCEDURE ZQK_ORNEKSIRKET @YIL INT, @OLCEK INT = 1
AS
BEGIN
    SET NOCOUNT ON
    IF @OLCEK IS NULL OR @OLCEK < 1 OR @OLCEK > 10000
    BEGIN
        RAISERROR('ZQK_ORNEKSIRKET: the scale must lie between 1 and 10000', 16, 1)
        RETURN
    END
    IF NOT EXISTS (SELECT 1 FROM TBLSUBELER WHERE SUBE_KODU = 0) OR EXISTS (SELECT 1 FROM TBLSUBELER WHERE SUBE_KODU <> 0)
    BEGIN
        RAISERROR('ZQK_ORNEKSIRKET: the company must be new and set up', 16, 1)
        RETURN
    END
    IF @YIL IS NULL OR @YIL < 2005 OR @YIL > 2100
    BEGIN
        RAISERROR('ZQK_ORNEKSIRKET: the year must lie between 2005 and 2100', 16, 1)
        RETURN
    END

    -- The numbers 1 to 1,000 x K, which every area procedure selects its rows from.
    DECLARE @EN INT, @ADIM INT
    SET @EN = 1000 * @OLCEK
    CREATE TABLE #SAYI (N INT NOT NULL PRIMARY KEY)
    INSERT INTO #SAYI (N) VALUES (1)
    SET @ADIM = 1
    WHILE @ADIM < @EN
    BEGIN
        INSERT INTO #SAYI (N) SELECT N + @ADIM FROM #SAYI WHERE N + @ADIM <= @EN
        SET @ADIM = @ADIM * 2
    END

    EXEC ZQK_ORNEK_TEMEL @YIL
    EXEC ZQK_ORNEK_KARTLAR @YIL, @OLCEK
    EXEC ZQK_ORNEK_BELGELER @YIL, @OLCEK
    EXEC ZQK_ORNEK_HAREKETLER @YIL, @OLCEK
    EXEC ZQK_ORNEK_FINANS @YIL, @OLCEK
    DROP TABLE #SAYI
END
GO
