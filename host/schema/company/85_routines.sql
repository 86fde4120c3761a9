-- Routines that programs call by name: the exchange rate of a day, the stock valuations (monthly weighted
-- average and FIFO/LIFO layers), the customer-movement call and the check of a bank account's movements.
-- They read tables by their TBL names, so that they need nothing that is created after them.

-- The rate of a currency on a day, per unit of the currency, in the conversion kind asked for: 1 buying,
-- 2 selling, 3 effective buying, 4 effective selling (any other value buying). Without a rate on the day
-- the latest earlier rate counts, and before the first rate the first later one; @TAMTARIH 1 accepts only
-- the day itself. Rates of days after 2004 are kept in the redenominated currency. 0 when there is none.
CREATE FUNCTION KURBUL (@DOVIZTIPI SMALLINT, @TARIH DATETIME, @CEVRIM SMALLINT, @TAMTARIH SMALLINT)
RETURNS DECIMAL(28,8)
AS
BEGIN
    DECLARE @BIRIM INT, @KUR DECIMAL(28,8), @GUN DATETIME
    SET @BIRIM = (SELECT BIRIM FROM VORELK..KUR WHERE SIRA = @DOVIZTIPI)
    IF @BIRIM IS NULL OR @BIRIM <= 0
        SET @BIRIM = 1
    SET @GUN = DATEADD(DAY, DATEDIFF(DAY, 0, @TARIH), 0)

    IF YEAR(@GUN) > 2004
    BEGIN
        SET @KUR = (SELECT TOP 1 CASE @CEVRIM WHEN 2 THEN DOV_SATIS WHEN 3 THEN EFF_ALIS WHEN 4 THEN EFF_SATIS
                                              ELSE DOV_ALIS END
                    FROM VORELK..YTLDOVIZ
                    WHERE SIRA = @DOVIZTIPI AND TARIH <= @GUN AND (@TAMTARIH = 0 OR TARIH = @GUN)
                    ORDER BY TARIH DESC)
        IF @KUR IS NULL AND @TAMTARIH = 0
            SET @KUR = (SELECT TOP 1 CASE @CEVRIM WHEN 2 THEN DOV_SATIS WHEN 3 THEN EFF_ALIS WHEN 4 THEN EFF_SATIS
                                                  ELSE DOV_ALIS END
                        FROM VORELK..YTLDOVIZ
                        WHERE SIRA = @DOVIZTIPI AND TARIH > @GUN
                        ORDER BY TARIH)
    END
    ELSE
    BEGIN
        SET @KUR = (SELECT TOP 1 CASE @CEVRIM WHEN 2 THEN DOV_SATIS WHEN 3 THEN EFF_ALIS WHEN 4 THEN EFF_SATIS
                                              ELSE DOV_ALIS END
                    FROM VORELK..DOVIZ
                    WHERE SIRA = @DOVIZTIPI AND TARIH <= @GUN AND (@TAMTARIH = 0 OR TARIH = @GUN)
                    ORDER BY TARIH DESC)
        IF @KUR IS NULL AND @TAMTARIH = 0
            SET @KUR = (SELECT TOP 1 CASE @CEVRIM WHEN 2 THEN DOV_SATIS WHEN 3 THEN EFF_ALIS WHEN 4 THEN EFF_SATIS
                                                  ELSE DOV_ALIS END
                        FROM VORELK..DOVIZ
                        WHERE SIRA = @DOVIZTIPI AND TARIH > @GUN
                        ORDER BY TARIH)
    END
    RETURN ISNULL(@KUR, 0) / @BIRIM
END
GO

-- A customer's turnover under a sales condition since @BASTAR, for the turnover discount of a document line.
-- Counted are sales invoices and sales waybills (@SIPARIS 1: sales orders instead), less the customer's returns
-- (purchase invoices and waybills of return type), of the items that the condition's open details marked for
-- turnover cover: an item's own detail, or when the item has none, a detail of its report code, read by
-- @RAPORKODU as the condition reads it (2-7 a code of the stock card, 8 the items of STSABITKOSILISKI for a
-- detail without a relation text, 9 the item's price groups, any other its group code). A detail counts when
-- it has not ended before @DETAYTAR. @OLCU 1 gives the quantity, any other value the amount (quantity times
-- gross price; an amount-only row its amount). Left out: the row @INCKEYNO of the lines being priced, rows
-- whose EKALAN1 equals @MALFAZLASIKODU when @MALFAZLASI is 1, rows not approved in the workflow, a waybill
-- already invoiced (its invoice counts) and the part of a closed order line that was never delivered.
-- @YEDEK is accepted for the caller's sake.
CREATE FUNCTION CIROISKONTOBUL (@CARI_KOD VARCHAR(15), @KOSUL_KOD VARCHAR(8), @BASTAR DATETIME,
                                @DETAYTAR DATETIME, @RAPORKODU SMALLINT, @INCKEYNO INT, @YEDEK SMALLINT,
                                @OLCU SMALLINT, @SIPARIS SMALLINT, @MALFAZLASI SMALLINT,
                                @MALFAZLASIKODU VARCHAR(100))
RETURNS DECIMAL(28,8)
AS
BEGIN
    DECLARE @GUN DATETIME, @DETAYGUN DATETIME, @CIRO DECIMAL(28,8)
    SET @GUN = DATEADD(DAY, DATEDIFF(DAY, 0, @BASTAR), 0)
    SET @DETAYGUN = DATEADD(DAY, DATEDIFF(DAY, 0, @DETAYTAR), 0)

    SELECT @CIRO = SUM(M.ISARET * CASE WHEN @OLCU = 1 THEN M.MIKTAR ELSE M.TUTAR END)
    FROM (SELECT H.STOK_KODU, H.EKALAN1, H.ONAYTIPI,
                 CASE WHEN H.STHAR_GCKOD = 'C' THEN 1 ELSE -1 END ISARET,
                 CASE WHEN H.STHAR_HTUR = 'E' THEN 0 ELSE H.STHAR_GCMIK END MIKTAR,
                 CASE WHEN H.STHAR_HTUR = 'E' THEN H.STHAR_BF ELSE H.STHAR_GCMIK * H.STHAR_BF END TUTAR
          FROM TBLSTHAR H
          WHERE H.STHAR_ACIKLAMA = @CARI_KOD AND H.STHAR_TARIH >= @GUN
            AND ((@SIPARIS <> 1 AND H.STHAR_GCKOD = 'C' AND H.STHAR_FTIRSIP IN ('1', '3')
                  AND H.INCKEYNO <> @INCKEYNO)
                 OR (H.STHAR_GCKOD = 'G' AND H.STHAR_FTIRSIP IN ('2', '4')
                     AND EXISTS (SELECT 1 FROM TBLFATUIRS F
                                 WHERE F.FTIRSIP = H.STHAR_FTIRSIP AND F.FATIRS_NO = H.FISNO
                                   AND F.CARI_KODU = H.STHAR_ACIKLAMA AND F.TIPI IN (4, 5))))
            AND NOT (H.STHAR_FTIRSIP IN ('3', '4')
                     AND EXISTS (SELECT 1 FROM TBLSTHAR FH
                                 WHERE FH.STHAR_FTIRSIP = CASE H.STHAR_FTIRSIP WHEN '3' THEN '1' ELSE '2' END
                                   AND FH.STHAR_ACIKLAMA = H.STHAR_ACIKLAMA AND FH.IRSALIYE_NO = H.FISNO))
          UNION ALL
          SELECT L.STOK_KODU, L.EKALAN1, L.ONAYTIPI, 1,
                 CASE WHEN L.STHAR_HTUR = 'K' THEN L.FIRMA_DOVTUT ELSE L.STHAR_GCMIK END,
                 CASE WHEN L.STHAR_HTUR = 'K' THEN L.FIRMA_DOVTUT ELSE L.STHAR_GCMIK END * L.STHAR_BF
          FROM TBLSIPATRA L
          WHERE @SIPARIS = 1 AND L.STHAR_FTIRSIP = '6' AND L.STHAR_ACIKLAMA = @CARI_KOD
            AND L.STHAR_TARIH >= @GUN AND L.INCKEYNO <> @INCKEYNO) M
    WHERE ISNULL(M.ONAYTIPI, 'A') IN ('A', '')
      AND NOT (@MALFAZLASI = 1 AND ISNULL(M.EKALAN1, '') = ISNULL(@MALFAZLASIKODU, ''))
      AND EXISTS (
          SELECT 1 FROM TBLKOSDETAY D
          WHERE D.KOSUL_KOD = @KOSUL_KOD AND D.CIROISKDAHIL = 'E' AND ISNULL(D.KAPATILMIS, 'H') <> 'E'
            AND (D.BITISTARIHI IS NULL OR D.BITISTARIHI >= @DETAYGUN)
            AND ((@RAPORKODU = 9 AND (D.STOKKODU IS NULL OR D.STOKKODU = M.STOK_KODU)
                  AND EXISTS (SELECT 1 FROM TBLSTOKFIAT P
                              WHERE P.STOKKODU = M.STOK_KODU AND P.FIYATGRUBU = D.RAPORKODU))
                 OR (@RAPORKODU <> 9 AND D.STOKKODU = M.STOK_KODU AND D.RAPORKODU IS NULL)
                 OR (@RAPORKODU <> 9 AND D.STOKKODU IS NULL AND D.RAPORKODU IS NOT NULL
                     AND NOT EXISTS (SELECT 1 FROM TBLKOSDETAY O
                                     WHERE O.KOSUL_KOD = @KOSUL_KOD AND O.STOKKODU = M.STOK_KODU
                                       AND O.RAPORKODU IS NULL AND ISNULL(O.KAPATILMIS, 'H') <> 'E'
                                       AND (O.BITISTARIHI IS NULL OR O.BITISTARIHI >= @DETAYGUN))
                     AND ((@RAPORKODU = 8 AND ISNULL(D.STOKILISKI, '') = ''
                           AND EXISTS (SELECT 1 FROM TBLSTSABITKOSILISKI R WHERE R.STOK_KODU = M.STOK_KODU))
                          OR (@RAPORKODU <> 8
                              AND D.RAPORKODU = (SELECT CASE @RAPORKODU WHEN 2 THEN S.KOD_1 WHEN 3 THEN S.KOD_2
                                                                        WHEN 4 THEN S.FIYATKODU WHEN 5 THEN S.KOD_3
                                                                        WHEN 6 THEN S.KOD_4 WHEN 7 THEN S.KOD_5
                                                                        ELSE S.GRUP_KODU END
                                                 FROM TBLSTSABIT S WHERE S.STOK_KODU = M.STOK_KODU))))))
    RETURN ISNULL(@CIRO, 0)
END
GO

-- Monthly weighted average of one stock up to @BITTAR, month by month from the month of its first movement:
-- each month starts from the balance carried at the previous month's average (a negative balance starts
-- again from zero) and adds the month's entries, valuation rows and returns. @MOD 'M' gives the unit cost,
-- 'B' the quantity balance, 'I' the unit cost in the company currency. @SUBEDAHIL 'E' counts every branch but
-- leaves transfers between branches and depots out; otherwise only branch @SUBE counts, without the
-- transfers marked 'D'. @BASTAR, @LOCALDEPO and @TABLO are accepted for the caller's sake: the month walk
-- always starts at the first movement, and both movement tables hold the same rows.
CREATE FUNCTION AGIRLIKLIORTALAMA (@MOD CHAR(1), @STOK_KODU VARCHAR(35), @BASTAR DATETIME, @BITTAR DATETIME,
                                   @LOCALDEPO CHAR(1), @SUBEDAHIL CHAR(1), @SUBE SMALLINT, @TABLO CHAR(1))
RETURNS FLOAT
AS
BEGIN
    -- The month's sums are exact decimals; the running balance and averages are kept in floating point, as the
    -- program's own month-by-month valuation keeps them, so that both give the same figures.
    DECLARE @MIKTAR FLOAT, @GIRIS FLOAT, @TUTAR FLOAT, @DOVIZ FLOAT
    DECLARE @ORT FLOAT, @DORT FLOAT, @AYBASI DATETIME, @AYSONU DATETIME, @ILK DATETIME
    DECLARE @DOVIZLIMUH CHAR(1), @BITGUN DATETIME
    DECLARE @DM FLOAT, @DG FLOAT, @DT FLOAT, @DD FLOAT

    SET @DOVIZLIMUH = (SELECT TOP 1 M.DOVIZLI_MUHASEBE FROM TBLMUHAPRM M
                       INNER JOIN TBLSUBELER S ON (S.ISLETME_KODU = M.ISLETME_KODU)
                       WHERE S.SUBE_KODU = @SUBE)
    SET @BITGUN = DATEADD(DAY, DATEDIFF(DAY, 0, @BITTAR), 0)
    SET @ILK = (SELECT MIN(STHAR_TARIH) FROM TBLSTHAR WHERE STOK_KODU = @STOK_KODU)
    IF @ILK IS NULL
        SET @ILK = @BITGUN
    SET @AYBASI = DATEADD(DAY, 1 - DAY(@ILK), DATEADD(DAY, DATEDIFF(DAY, 0, @ILK), 0))
    SELECT @MIKTAR = 0, @GIRIS = 0, @TUTAR = 0, @DOVIZ = 0

    WHILE 1 = 1
    BEGIN
        IF @GIRIS > 0
            SELECT @ORT = @TUTAR / @GIRIS, @DORT = @DOVIZ / @GIRIS
        ELSE
            SELECT @ORT = 0, @DORT = 0
        SET @GIRIS = @MIKTAR
        IF @MIKTAR < 0
            SELECT @TUTAR = 0, @GIRIS = 0, @DOVIZ = 0, @ORT = 0, @DORT = 0
        SELECT @TUTAR = @MIKTAR * @ORT, @DOVIZ = @MIKTAR * @DORT

        SET @AYSONU = DATEADD(DAY, -1, DATEADD(MONTH, 1, @AYBASI))
        IF @AYSONU > @BITGUN
            SET @AYSONU = @BITGUN

        SELECT
            @DM = SUM(CASE WHEN STHAR_HTUR <> 'E' THEN
                          CASE WHEN STHAR_GCKOD = 'G' THEN STHAR_GCMIK ELSE -STHAR_GCMIK END ELSE 0 END),
            @DG = SUM(CASE WHEN STHAR_HTUR <> 'E' AND STHAR_GCKOD = 'G'
                            AND ((STHAR_HTUR <> 'L' AND STHAR_HTUR <> 'M') OR STHAR_IAF > (1 / 1000000.0))
                            AND STHAR_NF >= 0 THEN STHAR_GCMIK ELSE 0 END)
                - SUM(CASE WHEN STHAR_GCKOD = 'C' AND (STHAR_HTUR = 'L' OR STHAR_HTUR = 'M')
                           THEN STHAR_GCMIK ELSE 0 END),
            @DT = SUM(CASE WHEN STHAR_GCKOD = 'G' AND STHAR_HTUR <> 'E' AND STHAR_HTUR <> 'L' AND STHAR_HTUR <> 'M'
                            AND STHAR_NF >= 0 THEN STHAR_GCMIK * STHAR_NF ELSE 0 END)
                + SUM(CASE WHEN STHAR_GCKOD = 'G' AND STHAR_IAF > (1 / 1000000.0)
                            AND (STHAR_HTUR = 'L' OR STHAR_HTUR = 'M') AND STHAR_NF >= 0
                           THEN STHAR_GCMIK * STHAR_IAF ELSE 0 END)
                - SUM(CASE WHEN STHAR_GCKOD = 'C' AND (STHAR_HTUR = 'L' OR STHAR_HTUR = 'M')
                           THEN STHAR_GCMIK * STHAR_NF ELSE 0 END)
                + SUM(CASE WHEN STHAR_HTUR = 'E' AND STHAR_NF <> 0 THEN STHAR_NF ELSE 0 END),
            @DD = SUM(CASE WHEN STHAR_GCKOD = 'G' AND STHAR_HTUR <> 'E' AND STHAR_HTUR <> 'L' AND STHAR_HTUR <> 'M'
                            AND STHAR_NF >= 0 THEN STHAR_GCMIK * FIRMA_DOVTUT ELSE 0 END)
                + SUM(CASE WHEN STHAR_GCKOD = 'G' AND STHAR_IAF > (1 / 1000000.0)
                            AND (STHAR_HTUR = 'L' OR STHAR_HTUR = 'M') AND STHAR_NF >= 0
                           THEN STHAR_GCMIK * FIRMA_DOVMAL ELSE 0 END)
                - SUM(CASE WHEN STHAR_GCKOD = 'C' AND (STHAR_HTUR = 'L' OR STHAR_HTUR = 'M')
                           THEN STHAR_GCMIK * FIRMA_DOVTUT ELSE 0 END)
                + SUM(CASE WHEN STHAR_HTUR = 'E' AND STHAR_NF <> 0 THEN FIRMA_DOVTUT ELSE 0 END)
                + SUM(CASE WHEN @DOVIZLIMUH = 'I' AND STHAR_NF = 0 AND STHAR_HTUR = 'E'
                            AND STHAR_ACIKLAMA = 'DEGERLEME'
                           THEN CASE STHAR_GCKOD WHEN 'G' THEN FIRMA_DOVTUT ELSE -1 * FIRMA_DOVMAL END ELSE 0 END)
                + SUM(CASE WHEN @DOVIZLIMUH = 'I' AND STHAR_NF = 0 AND STHAR_HTUR = 'E'
                            AND STHAR_ACIKLAMA = 'IADE DEGERLEME'
                           THEN CASE STHAR_GCKOD WHEN 'G' THEN FIRMA_DOVMAL ELSE -1 * FIRMA_DOVTUT END ELSE 0 END)
        FROM TBLSTHAR
        WHERE STOK_KODU = @STOK_KODU
          AND STHAR_TARIH >= @AYBASI AND STHAR_TARIH < DATEADD(DAY, 1, @AYSONU)
          AND ((@SUBEDAHIL = 'E' AND STHAR_HTUR <> 'B')
               OR (@SUBEDAHIL <> 'E' AND SUBE_KODU = @SUBE
                   AND NOT (STHAR_HTUR = 'B' AND ISNULL(C_YEDEK6, '') = 'D')))

        SELECT @MIKTAR = @MIKTAR + ISNULL(@DM, 0), @GIRIS = @GIRIS + ISNULL(@DG, 0),
               @TUTAR = @TUTAR + ISNULL(@DT, 0), @DOVIZ = @DOVIZ + ISNULL(@DD, 0)

        -- Both end days count, so a month that starts on the end date is still taken.
        SET @AYBASI = DATEADD(MONTH, 1, @AYBASI)
        IF @AYBASI > @BITGUN
            BREAK
    END

    IF @MOD = 'B'
        RETURN @MIKTAR
    IF @GIRIS <= 0
        RETURN 0
    IF @MOD = 'I'
        RETURN @DOVIZ / @GIRIS
    RETURN @TUTAR / @GIRIS
END
GO

-- FIFO or LIFO layers of one stock on @BITTAR. Entries of a day come before its exits; an exit consumes the
-- oldest (FIFO, @FIFO 'E') or the newest (LIFO) layers present on its date; what an exit takes beyond the
-- layers is owed and the next entries cover it first. @KOSUL is the condition "Stok_Kodu = 'code'" of the
-- caller, from which only the stock code is taken: it is never run. @BASTAR does not limit the layers.
-- Layer mode (@MOD other than 'P') returns a row per layer (Flag 'G': date, quantity, unit price and unit price
-- in the company currency) and a summary row (Flag 'E': average prices of the layers). Price mode returns one
-- row whose FIYAT is the unit price of @DEGERLENECEK taken from the layers in consumption order.
-- Over all depots (@DEPO 0) transfers between depots and branches are left out; @SUBEDAHIL 'E' takes every
-- branch, otherwise only branch @SUBE without the transfers marked 'D'. Revaluation rows (type 'E') carry no
-- quantity and make no layer. Entries of types 'L' and 'M' are valued at STHAR_IAF.
CREATE PROCEDURE LIFOFIFO
    @KOSUL VARCHAR(200), @BASTAR DATETIME, @BITTAR DATETIME, @MOD VARCHAR(1), @DEGERLENECEK DECIMAL(28,8),
    @FIFO VARCHAR(1), @DEPO SMALLINT, @SUBE SMALLINT, @SUBEDAHIL VARCHAR(1), @LOCALDEPO VARCHAR(1),
    @DOVIZLIMUH VARCHAR(1), @FIRMADOVTIPI SMALLINT, @TABLO VARCHAR(1)
AS
BEGIN
    SET NOCOUNT ON
    DECLARE @STOK_KODU VARCHAR(35), @ILK INT, @SON INT
    SET @ILK = CHARINDEX('''', @KOSUL)
    SET @SON = LEN(@KOSUL) - CHARINDEX('''', REVERSE(@KOSUL)) + 1
    IF @ILK = 0 OR @SON <= @ILK
    BEGIN
        RAISERROR('LIFOFIFO: stock code expected in quotes', 16, 1)
        RETURN
    END
    SET @STOK_KODU = REPLACE(SUBSTRING(@KOSUL, @ILK + 1, @SON - @ILK - 1), '''''', '''')

    CREATE TABLE #HAREKET (
        SIRA     INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
        TARIH    DATETIME      NULL,
        GCKOD    CHAR(1)       NULL,
        MIKTAR   DECIMAL(28,8) NOT NULL,
        FIYAT    DECIMAL(28,8) NOT NULL,
        CURFIYAT DECIMAL(28,8) NOT NULL)
    CREATE TABLE #KATMAN (
        SIRA     INT           NOT NULL PRIMARY KEY,
        TARIH    DATETIME      NULL,
        MIKTAR   DECIMAL(28,8) NOT NULL,
        FIYAT    DECIMAL(28,8) NOT NULL,
        CURFIYAT DECIMAL(28,8) NOT NULL,
        ONCEKI   DECIMAL(28,8) NOT NULL DEFAULT 0)

    INSERT INTO #HAREKET (TARIH, GCKOD, MIKTAR, FIYAT, CURFIYAT)
    SELECT DATEADD(DAY, DATEDIFF(DAY, 0, STHAR_TARIH), 0), STHAR_GCKOD, STHAR_GCMIK,
           CASE WHEN STHAR_HTUR = 'L' OR STHAR_HTUR = 'M' THEN STHAR_IAF ELSE STHAR_NF END,
           CASE WHEN STHAR_HTUR = 'L' OR STHAR_HTUR = 'M' THEN FIRMA_DOVMAL ELSE FIRMA_DOVTUT END
    FROM TBLSTHAR
    WHERE STOK_KODU = @STOK_KODU
      AND STHAR_TARIH < DATEADD(DAY, 1, DATEADD(DAY, DATEDIFF(DAY, 0, @BITTAR), 0))
      AND ISNULL(STHAR_HTUR, '') <> 'E'
      AND STHAR_GCMIK > 0
      AND (@DEPO = 0 OR DEPO_KODU = @DEPO)
      AND NOT (@DEPO = 0 AND ISNULL(STHAR_HTUR, '') = 'B')
      AND (@SUBEDAHIL = 'E'
           OR (SUBE_KODU = @SUBE AND NOT (ISNULL(STHAR_HTUR, '') = 'B' AND ISNULL(C_YEDEK6, '') = 'D')))
    ORDER BY DATEADD(DAY, DATEDIFF(DAY, 0, STHAR_TARIH), 0),
             CASE WHEN STHAR_GCKOD = 'G' THEN 0 ELSE 1 END, INCKEYNO

    DECLARE @I INT, @N INT, @GCKOD CHAR(1), @MIKTAR DECIMAL(28,8), @BORC DECIMAL(28,8), @MEVCUT DECIMAL(28,8)
    SELECT @I = 1, @N = ISNULL(MAX(SIRA), 0), @BORC = 0 FROM #HAREKET
    WHILE @I <= @N
    BEGIN
        SELECT @GCKOD = GCKOD, @MIKTAR = MIKTAR FROM #HAREKET WHERE SIRA = @I
        IF @GCKOD = 'G'
        BEGIN
            IF @BORC >= @MIKTAR
                SET @BORC = @BORC - @MIKTAR
            ELSE
            BEGIN
                INSERT INTO #KATMAN (SIRA, TARIH, MIKTAR, FIYAT, CURFIYAT)
                SELECT SIRA, TARIH, MIKTAR - @BORC, FIYAT, CURFIYAT FROM #HAREKET WHERE SIRA = @I
                SET @BORC = 0
            END
        END
        ELSE
        BEGIN
            -- ONCEKI is what the layers before this one in consumption order hold.
            UPDATE #KATMAN SET ONCEKI = ISNULL((SELECT SUM(K.MIKTAR) FROM #KATMAN K
                                                WHERE (@FIFO = 'E' AND K.SIRA < #KATMAN.SIRA)
                                                   OR (@FIFO <> 'E' AND K.SIRA > #KATMAN.SIRA)), 0)
            SET @MEVCUT = ISNULL((SELECT SUM(MIKTAR) FROM #KATMAN), 0)
            UPDATE #KATMAN SET MIKTAR = CASE WHEN ONCEKI >= @MIKTAR THEN MIKTAR
                                             WHEN ONCEKI + MIKTAR <= @MIKTAR THEN 0
                                             ELSE ONCEKI + MIKTAR - @MIKTAR END
            DELETE FROM #KATMAN WHERE MIKTAR = 0
            IF @MIKTAR > @MEVCUT
                SET @BORC = @BORC + @MIKTAR - @MEVCUT
        END
        SET @I = @I + 1
    END

    IF @MOD = 'P'
    BEGIN
        -- The quantity to value is taken from the layers as the next exit would take it.
        UPDATE #KATMAN SET ONCEKI = ISNULL((SELECT SUM(K.MIKTAR) FROM #KATMAN K
                                            WHERE (@FIFO = 'E' AND K.SIRA < #KATMAN.SIRA)
                                               OR (@FIFO <> 'E' AND K.SIRA > #KATMAN.SIRA)), 0)
        DECLARE @ALINAN DECIMAL(28,8), @DEGER DECIMAL(28,8), @CURDEGER DECIMAL(28,8)
        SELECT @ALINAN = SUM(A.MIK), @DEGER = SUM(A.MIK * A.FIYAT), @CURDEGER = SUM(A.MIK * A.CURFIYAT)
        FROM (SELECT CASE WHEN ONCEKI >= @DEGERLENECEK THEN 0
                          WHEN ONCEKI + MIKTAR <= @DEGERLENECEK THEN MIKTAR
                          ELSE @DEGERLENECEK - ONCEKI END MIK, FIYAT, CURFIYAT
              FROM #KATMAN) A
        SELECT CASE WHEN ISNULL(@ALINAN, 0) > 0 THEN @DEGER / @ALINAN ELSE 0 END FIYAT, 'E' Flag,
               @BITTAR TARIH, ISNULL(@ALINAN, 0) MIKTAR,
               CASE WHEN ISNULL(@ALINAN, 0) > 0 THEN @CURDEGER / @ALINAN ELSE 0 END CURFIYAT
    END
    ELSE
        SELECT FIYAT, Flag, TARIH, MIKTAR, CURFIYAT
        FROM (SELECT 0 GRUP, SIRA, FIYAT, 'G' Flag, TARIH, MIKTAR, CURFIYAT FROM #KATMAN
              UNION ALL
              SELECT 1, 0, CASE WHEN SUM(MIKTAR) > 0 THEN SUM(MIKTAR * FIYAT) / SUM(MIKTAR) ELSE 0 END, 'E',
                     @BITTAR, ISNULL(SUM(MIKTAR), 0),
                     CASE WHEN SUM(MIKTAR) > 0 THEN SUM(MIKTAR * CURFIYAT) / SUM(MIKTAR) ELSE 0 END
              FROM #KATMAN) R
        ORDER BY GRUP, SIRA

    DROP TABLE #KATMAN
    DROP TABLE #HAREKET
END
GO

-- Writes (@ISLEM 'I') or removes (@ISLEM 'D', by integration key and, when given, customer) customer
-- movements. The arguments follow the movement's columns; the last four may be left out. After an insert
-- @@IDENTITY is the new movement's key.
CREATE PROCEDURE ZQK_CAHAR_DBOP
    @CARI_KOD VARCHAR(16), @TARIH DATETIME, @VADE_TARIHI DATETIME, @BELGE_NO VARCHAR(15), @ACIKLAMA VARCHAR(50),
    @HKA VARCHAR(1), @BORC DECIMAL(28,8), @ALACAK DECIMAL(28,8), @DOVIZ_TURU SMALLINT, @DOVIZ_TUTAR DECIMAL(28,8),
    @RAPOR_KODU VARCHAR(1), @F9SC VARCHAR(1), @HAREKET_TURU VARCHAR(1), @SUBE_KODU SMALLINT,
    @FIRMA_DOVIZ_TUTARI DECIMAL(28,8), @F_YEDEK1 DECIMAL(28,8), @FIRMA_DOVIZ_TIPI SMALLINT, @PLASIYER_KODU VARCHAR(8),
    @ENT_REF_KEY VARCHAR(51), @RAPOR_KODU2 VARCHAR(15), @I_YEDEK1 INT, @ISLEM VARCHAR(1),
    @PROJE_KODU VARCHAR(15) = NULL, @ONAYTIPI VARCHAR(1) = 'A', @ONAYNUM INT = 0, @BAGLANTI_NO INT = 0
AS
BEGIN
    IF UPPER(@ISLEM) = 'I'
    BEGIN
        INSERT INTO TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, HKA, BORC, ALACAK, DOVIZ_TURU,
                              DOVIZ_TUTAR, RAPOR_KODU, F9SC, HAREKET_TURU, SUBE_KODU, FIRMA_DOVIZ_TUTARI, F_YEDEK1,
                              FIRMA_DOVIZ_TIPI, PLASIYER_KODU, ENT_REF_KEY, RAPOR_KODU2, I_YEDEK1, PROJE_KODU,
                              ONAYTIPI, ONAYNUM, BAGLANTI_NO, KAYITTARIHI)
        VALUES (@CARI_KOD, @TARIH, @VADE_TARIHI, NULLIF(@BELGE_NO, ''), NULLIF(@ACIKLAMA, ''),
                ISNULL(NULLIF(@HKA, ''), 'A'), ISNULL(@BORC, 0), ISNULL(@ALACAK, 0), ISNULL(@DOVIZ_TURU, 0),
                ISNULL(@DOVIZ_TUTAR, 0), NULLIF(@RAPOR_KODU, ''), NULLIF(@F9SC, ''), NULLIF(@HAREKET_TURU, ''),
                ISNULL(@SUBE_KODU, 0), ISNULL(@FIRMA_DOVIZ_TUTARI, 0), ISNULL(@F_YEDEK1, 0),
                ISNULL(@FIRMA_DOVIZ_TIPI, 0), NULLIF(@PLASIYER_KODU, ''), NULLIF(@ENT_REF_KEY, ''),
                NULLIF(@RAPOR_KODU2, ''), ISNULL(@I_YEDEK1, 0), NULLIF(@PROJE_KODU, ''),
                ISNULL(NULLIF(@ONAYTIPI, ''), 'A'), ISNULL(@ONAYNUM, 0), ISNULL(@BAGLANTI_NO, 0), GETDATE())
        RETURN
    END
    IF UPPER(@ISLEM) = 'D'
    BEGIN
        -- Without a key nothing identifies the document's rows, and deleting every keyless row would be wrong.
        IF ISNULL(@ENT_REF_KEY, '') = ''
            RETURN
        DELETE FROM TBLCAHAR
        WHERE ENT_REF_KEY = @ENT_REF_KEY AND (ISNULL(@CARI_KOD, '') = '' OR CARI_KOD = @CARI_KOD)
        RETURN
    END
    RAISERROR('ZQK_CAHAR_DBOP: unknown operation %s', 16, 1, @ISLEM)
END
GO

-- The movement check of one bank account: movements that still wait for their key get one, the key counter
-- stays above every key, and the account's four totals are computed again from its movements.
CREATE PROCEDURE Zqk_BnkHestra_Kontrol @VRNHESKODU VARCHAR(20)
AS
BEGIN
    DECLARE @SONRAKI INT
    SET @SONRAKI = ISNULL((SELECT MAX(NEXTINCKEYNO) FROM TBLBNKHESTRASIRA), 1)
    IF @SONRAKI <= ISNULL((SELECT MAX(INCKEYNO) FROM TBLBNKHESTRA), 0)
        SET @SONRAKI = (SELECT MAX(INCKEYNO) FROM TBLBNKHESTRA) + 1

    UPDATE TBLBNKHESTRA
    SET INCKEYNO = @SONRAKI - 1 + (SELECT COUNT(*) FROM TBLBNKHESTRA H
                                   WHERE H.VRNHESKODU = @VRNHESKODU AND H.INCKEYNO = 0
                                     AND H.OTOSIRANO <= TBLBNKHESTRA.OTOSIRANO)
    WHERE VRNHESKODU = @VRNHESKODU AND INCKEYNO = 0

    UPDATE TBLBNKHESTRASIRA SET NEXTINCKEYNO = ISNULL((SELECT MAX(INCKEYNO) FROM TBLBNKHESTRA), 0) + 1
    WHERE NEXTINCKEYNO <= ISNULL((SELECT MAX(INCKEYNO) FROM TBLBNKHESTRA), 0)

    UPDATE TBLBNKHESSABIT
    SET HESBORCTOP = ISNULL((SELECT SUM(TUTAR) FROM TBLBNKHESTRA H
                             WHERE H.VRNHESKODU = @VRNHESKODU AND H.BA = 'B'), 0),
        HESALACTOP = ISNULL((SELECT SUM(TUTAR) FROM TBLBNKHESTRA H
                             WHERE H.VRNHESKODU = @VRNHESKODU AND H.BA = 'A'), 0),
        HESBORCTOPDOV = ISNULL((SELECT SUM(DOVIZTUTAR) FROM TBLBNKHESTRA H
                                WHERE H.VRNHESKODU = @VRNHESKODU AND H.BA = 'B'), 0),
        HESALACTOPDOV = ISNULL((SELECT SUM(DOVIZTUTAR) FROM TBLBNKHESTRA H
                                WHERE H.VRNHESKODU = @VRNHESKODU AND H.BA = 'A'), 0)
    WHERE VRNHESKODU = @VRNHESKODU
END
GO

-- Gives a document line the oldest open serials of its stock and depot: each serial still held there (entries
-- less exits, the line's own rows aside), by its first entry, until the line's quantity less what it already
-- holds is covered. With the project flag 'E' only serials that entered under the line's project count.
CREATE PROCEDURE FIFOSERIKAYIT @STRA_INC INT, @ACIKLAMA VARCHAR(100), @PROJEBAZINDA CHAR(1)
AS
BEGIN
    SET NOCOUNT ON
    DECLARE @STOK VARCHAR(35), @DEPO SMALLINT, @KALAN DECIMAL(28,8), @SUBE SMALLINT, @TARIH DATETIME,
            @GCKOD CHAR(1), @FISNO VARCHAR(15), @HTUR CHAR(1), @HARACIK VARCHAR(35), @SIPNO VARCHAR(15),
            @PROJE VARCHAR(15)
    SELECT @STOK = STOK_KODU, @DEPO = DEPO_KODU, @KALAN = STHAR_GCMIK, @SUBE = SUBE_KODU, @TARIH = STHAR_TARIH,
           @GCKOD = STHAR_GCKOD, @FISNO = FISNO, @HTUR = STHAR_HTUR, @HARACIK = STHAR_ACIKLAMA,
           @SIPNO = STHAR_SIPNUM, @PROJE = PROJE_KODU
    FROM TBLSTHAR WHERE INCKEYNO = @STRA_INC
    IF @STOK IS NULL
        RETURN
    SET @KALAN = @KALAN - ISNULL((SELECT SUM(MIKTAR) FROM TBLSERITRA WHERE KAYIT_TIPI = 'A' AND STRA_INC = @STRA_INC), 0)

    CREATE TABLE #ACIKSERI (SERI_NO VARCHAR(50) NOT NULL, ILKGIRIS DATETIME NULL, ILKSIRA INT NULL,
                            BAKIYE DECIMAL(28,8) NOT NULL)
    INSERT INTO #ACIKSERI (SERI_NO, ILKGIRIS, ILKSIRA, BAKIYE)
    SELECT SERI_NO, MIN(CASE WHEN GCKOD = 'G' THEN TARIH END), MIN(CASE WHEN GCKOD = 'G' THEN SIRA_NO END),
           SUM(CASE WHEN GCKOD = 'G' THEN MIKTAR ELSE -MIKTAR END)
    FROM TBLSERITRA
    WHERE STOK_KODU = @STOK AND DEPOKOD = @DEPO AND ISNULL(STRA_INC, 0) <> @STRA_INC
      AND (@PROJEBAZINDA <> 'E' OR ISNULL(PROJEKOD, '') = ISNULL(@PROJE, ''))
    GROUP BY SERI_NO
    HAVING SUM(CASE WHEN GCKOD = 'G' THEN MIKTAR ELSE -MIKTAR END) > 0

    DECLARE @SERI VARCHAR(50), @BAKIYE DECIMAL(28,8), @AL DECIMAL(28,8)
    WHILE @KALAN > 0
    BEGIN
        SET @SERI = (SELECT TOP 1 SERI_NO FROM #ACIKSERI ORDER BY ILKGIRIS, ILKSIRA, SERI_NO)
        IF @SERI IS NULL
            BREAK
        SET @BAKIYE = (SELECT BAKIYE FROM #ACIKSERI WHERE SERI_NO = @SERI)
        SET @AL = CASE WHEN @BAKIYE < @KALAN THEN @BAKIYE ELSE @KALAN END
        INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, ACIK1, STOK_KODU, STRA_INC, TARIH, GCKOD, MIKTAR, BELGENO,
                                BELGETIP, HARACIK, DEPOKOD, SIPNO, SUBE_KODU, PROJEKOD)
        VALUES ('A', @SERI, NULLIF(@ACIKLAMA, ''), @STOK, @STRA_INC, @TARIH, @GCKOD, @AL, @FISNO, @HTUR, @HARACIK,
                @DEPO, @SIPNO, @SUBE, @PROJE)
        DELETE FROM #ACIKSERI WHERE SERI_NO = @SERI
        SET @KALAN = @KALAN - @AL
    END
    DROP TABLE #ACIKSERI
END
GO

-- The price share of one feature value of a configured stock: the newest row valid on the date for the stock,
-- purchase or sale, price number and currency, of the price group (rows without a group when none is given).
CREATE FUNCTION Zqk_EnsFiyatGetir (@STOK_KODU VARCHAR(35), @A_S CHAR(1), @TARIH DATETIME, @OZKOD VARCHAR(15),
                                   @DEGERKOD VARCHAR(15), @FIYATNO SMALLINT, @DOVIZ_TIPI SMALLINT,
                                   @FIYATGRUBU VARCHAR(30))
RETURNS DECIMAL(28,8)
AS
BEGIN
    RETURN ISNULL((SELECT TOP 1 FIYAT FROM TBLESNOZFIYAT
                   WHERE STOK_KODU = @STOK_KODU AND A_S = @A_S AND OZKOD = @OZKOD AND DEGERKOD = @DEGERKOD
                     AND FIYATNO = @FIYATNO AND DOVIZ_TIPI = @DOVIZ_TIPI
                     AND ISNULL(FIYATGRUBU, '') = ISNULL(@FIYATGRUBU, '')
                     AND (BASTAR IS NULL OR BASTAR <= @TARIH)
                   ORDER BY BASTAR DESC), 0)
END
GO

-- The description of a configuration as a document line shows it: @TIP 'K' its code, 'A' its description, 'Y'
-- both (code, a blank and the description); any other kind the description.
CREATE FUNCTION ZQW_YAPACIK (@YAPKOD VARCHAR(15), @TIP CHAR(1), @YAPACIK VARCHAR(100))
RETURNS VARCHAR(120)
AS
BEGIN
    RETURN CASE @TIP WHEN 'K' THEN @YAPKOD
                     WHEN 'Y' THEN ISNULL(@YAPKOD, '') + ' ' + ISNULL(@YAPACIK, '')
                     ELSE @YAPACIK END
END
GO

-- The open risk of a customer less its limit; below 0 it is the headroom under the limit. The risk is the
-- customer's balance, its open sales waybills at the share IRSRISKO of its CARISK row (none without a row) and
-- what its customer orders have still to deliver, VAT included. The limit is RISKLIMITI of the CARISK row, the
-- card's RISK_SINIRI without one. @TUR, @TIP and @SS name the one risk kept here, the whole risk of a sales
-- customer; @TARIH and @BELGENO are accepted for the caller's sake.
CREATE FUNCTION CARISKBUL (@TUR CHAR(1), @TIP VARCHAR(3), @CARI_KOD VARCHAR(15), @TARIH DATETIME, @SS CHAR(1),
                           @BELGENO VARCHAR(15))
RETURNS DECIMAL(28,8)
AS
BEGIN
    DECLARE @BAKIYE DECIMAL(28,8), @LIMIT DECIMAL(28,8), @ORAN DECIMAL(28,8), @IRS DECIMAL(28,8),
            @SIP DECIMAL(28,8)
    SET @BAKIYE = ISNULL((SELECT CM_BORCT - CM_ALACT FROM TBLCASABIT WHERE CARI_KOD = @CARI_KOD), 0)
    SET @LIMIT = (SELECT RISKLIMITI FROM TBLCARISK WHERE CARIKOD = @CARI_KOD)
    IF @LIMIT IS NULL
        SET @LIMIT = ISNULL((SELECT RISK_SINIRI FROM TBLCASABIT WHERE CARI_KOD = @CARI_KOD), 0)
    SET @ORAN = ISNULL((SELECT IRSRISKO FROM TBLCARISK WHERE CARIKOD = @CARI_KOD), 0)
    SET @IRS = ISNULL((SELECT SUM(GENELTOPLAM) FROM TBLFATUIRS WHERE FTIRSIP = '3' AND CARI_KODU = @CARI_KOD), 0)
    SET @SIP = ISNULL((SELECT SUM((STHAR_GCMIK - FIRMA_DOVTUT) * STHAR_NF * (1 + STHAR_KDV / 100))
                       FROM TBLSIPATRA
                       WHERE STHAR_FTIRSIP = '6' AND STHAR_ACIKLAMA = @CARI_KOD AND STHAR_GCMIK > FIRMA_DOVTUT), 0)
    RETURN @BAKIYE + @IRS * @ORAN / 100 + @SIP - @LIMIT
END
GO

-- What a saved sales document adds to its customer's risk once its rows exist: the stored total of customer
-- order @BELGENO ('SIP'), of sales waybill @BELGENO ('IRS') or of sales invoice @BELGENO (any other @TIP) of
-- the customer. The other arguments are those of CARISKBUL.
CREATE FUNCTION DINAMIKSIPIRSCARISKBUL (@TUR CHAR(1), @TIP VARCHAR(3), @CARI_KOD VARCHAR(15), @TARIH DATETIME,
                                        @SS CHAR(1), @BELGENO VARCHAR(15))
RETURNS DECIMAL(28,8)
AS
BEGIN
    IF @TIP = 'SIP'
        RETURN ISNULL((SELECT SUM(GENELTOPLAM) FROM TBLSIPAMAS
                       WHERE FTIRSIP = '6' AND CARI_KODU = @CARI_KOD AND FATIRS_NO = @BELGENO), 0)
    RETURN ISNULL((SELECT SUM(GENELTOPLAM) FROM TBLFATUIRS
                   WHERE FTIRSIP = CASE WHEN @TIP = 'IRS' THEN '3' ELSE '1' END AND CARI_KODU = @CARI_KOD
                         AND FATIRS_NO = @BELGENO), 0)
END
GO
