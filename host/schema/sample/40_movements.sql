-- The year's business of the sample company: 1,000 x K stock movements (fifty per stock: an opening entry,
-- then purchases and sales in turn, the last ones in the first days of the next January), the serial numbers
-- of the power tools, 1,000 x K customer movements (invoices in two instalments, collections and payments in
-- two parts, twenty-five pairs per customer) and the vouchers that book all of them, so that the ledger
-- agrees with both subledgers at the end of the year. The first sale after each of the first two lines of a
-- customer order delivers part of it. Expects #SAYI from the caller.
-- Rates follow the daily table of the base file: a dollar is 30 + 0.03 per day of the year, a euro 8% more.

CREATE PROCEDURE ZQK_ORNEK_HAREKETLER @YIL INT, @OLCEK INT
AS
BEGIN
    SET NOCOUNT ON
    DECLARE @BAS DATETIME, @SON DATETIME, @STOK INT, @CARI INT
    SET @BAS = CAST(CAST(@YIL AS VARCHAR(4)) + '0101' AS DATETIME)
    SET @SON = DATEADD(DAY, -1, DATEADD(YEAR, 1, @BAS))
    SET @STOK = 20 * @OLCEK
    SET @CARI = 20 * @OLCEK

    -- Stock movement N is movement J = (N - 1) / @STOK + 1 of stock (N - 1) % @STOK + 1.
    INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_GCMIK, STHAR_GCKOD, STHAR_TARIH, STHAR_NF, STHAR_BF, STHAR_KDV,
                          DEPO_KODU, STHAR_ACIKLAMA, STHAR_CARIKOD, STHAR_FTIRSIP, STHAR_HTUR, STHAR_BGTIP, OLCUBR,
                          PLASIYER_KODU, FIRMA_DOVTIP, FIRMA_DOVTUT, SUBE_KODU, ISLETME_KODU, KAYITYAPANKUL, KAYITTARIHI)
    SELECT K.STOK_KODU, M.FISNO, M.MIKTAR, M.GC, M.TARIH, M.FIYAT, M.FIYAT, 20, K.DEPO_KODU, M.CARI, M.CARI,
           M.FTIRSIP, M.HTUR, M.BGTIP, 1, M.PLASIYER, 1,
           ROUND(M.FIYAT / (30 + DATEDIFF(DAY, @BAS, M.TARIH) * 0.03), 4), 1 - K.DEPO_KODU % 2, 0, 'YONETICI', M.TARIH
    FROM (SELECT H.S, H.J,
                 CASE WHEN H.J % 2 = 1 THEN 'AF' ELSE 'SF' END + RIGHT('0000000000000' + CAST(H.N AS VARCHAR(13)), 13) FISNO,
                 CASE WHEN H.J % 2 = 1 THEN 10 + (H.S * H.J) % 21 ELSE 4 + (H.S * H.J) % 7 END MIKTAR,
                 CASE WHEN H.J % 2 = 1 THEN 'G' ELSE 'C' END GC,
                 DATEADD(DAY, ((H.J - 1) * 372) / 50 + H.S % 7, @BAS) TARIH,
                 CASE WHEN H.J % 2 = 1 THEN ROUND(K.ALIS_FIAT1, 2)
                      ELSE ROUND(K.SATIS_FIAT1 * (1 + H.J * 0.004), 2) END FIYAT,
                 CASE WHEN H.J = 1 THEN NULL
                      WHEN H.J % 2 = 1 THEN 'T' + RIGHT('000000' + CAST(2 * ((H.S + H.J) % (@CARI / 2)) + 2 AS VARCHAR(6)), 6)
                      ELSE 'M' + RIGHT('000000' + CAST(2 * ((H.S + H.J) % (@CARI / 2)) + 1 AS VARCHAR(6)), 6) END CARI,
                 CASE WHEN H.J = 1 THEN NULL WHEN H.J % 2 = 1 THEN '2' ELSE '1' END FTIRSIP,
                 CASE WHEN H.J = 1 THEN 'A' ELSE 'H' END HTUR,
                 CASE WHEN H.J = 1 THEN NULL ELSE 'F' END BGTIP,
                 CASE WHEN H.J % 2 = 0 THEN 'PL0' + CAST(H.S % 3 + 1 AS VARCHAR(1)) ELSE NULL END PLASIYER
          FROM (SELECT N, (N - 1) % @STOK + 1 S, (N - 1) / @STOK + 1 J FROM #SAYI WHERE N <= 1000 * @OLCEK) H
          INNER JOIN TBLSTSABIT K ON (K.STOK_KODU = 'ST' + RIGHT('000000' + CAST(H.S AS VARCHAR(6)), 6))) M
    INNER JOIN TBLSTSABIT K ON (K.STOK_KODU = 'ST' + RIGHT('000000' + CAST(M.S AS VARCHAR(6)), 6))

    -- Serial numbers: every entry of a power tool brings one numbered lot, which the next sale takes from.
    INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC, TARIH, GCKOD, MIKTAR, BELGENO, BELGETIP, DEPOKOD,
                            SUBE_KODU)
    SELECT H.STHAR_GCKOD, 'SN' + CAST(CAST(SUBSTRING(H.FISNO, 3, 13) AS INT)
                                      - CASE WHEN H.STHAR_GCKOD = 'C' THEN @STOK ELSE 0 END AS VARCHAR(13)),
           H.STOK_KODU, H.INCKEYNO, H.STHAR_TARIH, H.STHAR_GCKOD, H.STHAR_GCMIK, H.FISNO, 'F', H.DEPO_KODU, H.SUBE_KODU
    FROM TBLSTHAR H INNER JOIN TBLSTSABIT K ON (K.STOK_KODU = H.STOK_KODU AND K.GIRIS_SERI = 'E')

    -- Deliveries: the first sale of a stock on or after the date of a customer order line delivers part of it
    -- (the third line of each order stays open).
    UPDATE TBLSTHAR
    SET STHAR_SIPNUM = L.FISNO, STRA_SIPKONT = L.STRA_SIPKONT, STHAR_CARIKOD = L.STHAR_ACIKLAMA,
        STHAR_ACIKLAMA = L.STHAR_ACIKLAMA
    FROM TBLSTHAR
    INNER JOIN TBLSIPATRA L
        ON (TBLSTHAR.INCKEYNO = (SELECT MIN(H.INCKEYNO) FROM TBLSTHAR H
                                 WHERE H.STOK_KODU = L.STOK_KODU AND H.STHAR_GCKOD = 'C' AND H.STHAR_TARIH >= L.STHAR_TARIH))
    WHERE L.STHAR_FTIRSIP = '6' AND L.STRA_SIPKONT < 3

    -- The open sales contract of the first buyer covers its purchases from the contract's start.
    UPDATE TBLSTHAR SET BAGLANTI_NO = 1
    WHERE STHAR_CARIKOD = 'M000001' AND STHAR_GCKOD = 'C' AND STHAR_TARIH >= DATEADD(MONTH, 6, @BAS)

    -- Customer movements: pair P holds movements 2P - 1 and 2P of customer (P - 1) % @CARI + 1, its J-th pair.
    CREATE TABLE #CIFT (P INT NOT NULL PRIMARY KEY, CARI_KOD VARCHAR(15) NOT NULL, ALICI SMALLINT NOT NULL,
                        FATURA SMALLINT NOT NULL, TARIH DATETIME NOT NULL, TUTAR DECIMAL(28,8) NOT NULL,
                        DOVIZ_TURU SMALLINT NOT NULL, KUR DECIMAL(28,8) NOT NULL, SUBE_KODU SMALLINT NOT NULL,
                        M_KOD VARCHAR(35) NOT NULL, PLASIYER_KODU VARCHAR(8) NULL, PROJE_KODU VARCHAR(15) NULL)
    INSERT INTO #CIFT (P, CARI_KOD, ALICI, FATURA, TARIH, TUTAR, DOVIZ_TURU, KUR, SUBE_KODU, M_KOD, PLASIYER_KODU,
                       PROJE_KODU)
    SELECT H.N, C.CARI_KOD, H.C % 2, CASE WHEN H.J % 3 = 0 THEN 0 ELSE 1 END,
           DATEADD(DAY, ((H.J - 1) * 372) / 25 + H.C % 11, @BAS),
           ROUND((500 + (H.C * 37 + H.J * 101) % 9500 + ((H.C * H.J) % 100) / 100.0)
                 * CASE WHEN H.J % 3 = 0 THEN 0.9 ELSE 1 END, 2),
           C.DOVIZ_TIPI,
           (30 + (((H.J - 1) * 372) / 25 + H.C % 11) * 0.03) * CASE C.DOVIZ_TIPI WHEN 2 THEN 1.08 ELSE 1 END,
           (H.C / 2) % 2, C.M_KOD, C.PLASIYER_KODU, CASE WHEN H.C % 5 = 0 THEN 'PRJ-OFIS' ELSE NULL END
    FROM (SELECT N, (N - 1) % @CARI + 1 C, (N - 1) / @CARI + 1 J FROM #SAYI WHERE N <= 500 * @OLCEK) H
    INNER JOIN TBLCASABIT C
        ON (C.CARI_KOD = CASE H.C % 2 WHEN 1 THEN 'M' ELSE 'T' END + RIGHT('000000' + CAST(H.C AS VARCHAR(6)), 6))

    -- A buyer's invoice and a supplier's payment are debits, the other two credits.
    INSERT INTO TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, HKA, BORC, ALACAK, DOVIZ_TURU, DOVIZ_TUTAR,
                          HAREKET_TURU, SUBE_KODU, PLASIYER_KODU, ENT_REF_KEY, PROJE_KODU, KAYITYAPANKUL, KAYITTARIHI)
    SELECT C.CARI_KOD, C.TARIH, CASE WHEN C.FATURA = 1 THEN DATEADD(DAY, 30 * T.N, C.TARIH) ELSE C.TARIH END,
           CASE WHEN C.FATURA = 1 THEN 'FT' ELSE 'MK' END + RIGHT('0000000000000' + CAST(C.P AS VARCHAR(13)), 13),
           CASE WHEN C.FATURA = 1 THEN 'Fatura ' + CAST(T.N AS VARCHAR(1)) + '. taksit'
                WHEN C.ALICI = 1 THEN 'Tahsilat' ELSE 'Ödeme' END,
           'A',
           CASE WHEN C.FATURA = C.ALICI THEN C.TUTAR ELSE 0 END, CASE WHEN C.FATURA = C.ALICI THEN 0 ELSE C.TUTAR END,
           C.DOVIZ_TURU, CASE WHEN C.DOVIZ_TURU > 0 THEN ROUND(C.TUTAR / C.KUR, 2) ELSE 0 END,
           CASE WHEN C.FATURA = 1 THEN 'B' ELSE 'K' END, C.SUBE_KODU, C.PLASIYER_KODU,
           'ORNEK-CH-' + CAST(C.P AS VARCHAR(10)), C.PROJE_KODU, 'YONETICI', C.TARIH
    FROM #CIFT C CROSS JOIN (SELECT 1 N UNION ALL SELECT 2) T
    UPDATE TBLCAHAR SET BAGLANTI_NO = 1
    WHERE CARI_KOD = 'M000001' AND BORC > 0 AND TARIH >= DATEADD(MONTH, 6, @BAS)

    -- One voucher per pair dated in the year: the customer's group account against sales (buyers' invoices),
    -- the cash desk (collections and payments) or the goods-received account (suppliers' invoices).
    INSERT INTO TBLMUHMAS (AY_KODU, MAS_FISNO, MASACIK1, FISTIP, SUBE_KODU, KAYITYAPANKUL, KAYITTARIHI)
    SELECT MONTH(TARIH), RIGHT('000000000000000' + CAST(P AS VARCHAR(15)), 15),
           CASE WHEN FATURA = 1 THEN 'Fatura' WHEN ALICI = 1 THEN 'Tahsilat' ELSE 'Ödeme' END, 'M', SUBE_KODU,
           'YONETICI', TARIH
    FROM #CIFT WHERE TARIH <= @SON
    INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, ACIKLAMA, TUTAR, DOVIZTIP, DOVIZTUT, EVRAKTARIHI,
                           ENTEGREFKEY, PROJE_KODU, SUBE_KODU, KAYITYAPANKUL, KAYITTARIHI)
    SELECT MONTH(C.TARIH), RIGHT('000000000000000' + CAST(C.P AS VARCHAR(15)), 15), T.N,
           CASE WHEN (T.N = 1 AND C.FATURA = C.ALICI) OR (T.N = 2 AND C.FATURA <> C.ALICI) THEN C.M_KOD
                WHEN C.FATURA = 0 THEN '100-01-001'
                WHEN C.ALICI = 1 THEN '600-01-001' ELSE '320-99-001' END,
           C.TARIH, CAST(T.N AS VARCHAR(1)), C.CARI_KOD, 2 * C.TUTAR,
           CASE WHEN (T.N = 1 AND C.FATURA = C.ALICI) OR (T.N = 2 AND C.FATURA <> C.ALICI) THEN C.DOVIZ_TURU ELSE 0 END,
           CASE WHEN ((T.N = 1 AND C.FATURA = C.ALICI) OR (T.N = 2 AND C.FATURA <> C.ALICI)) AND C.DOVIZ_TURU > 0 THEN 2 * ROUND(C.TUTAR / C.KUR, 2) ELSE 0 END,
           C.TARIH, 'ORNEK-CH-' + CAST(C.P AS VARCHAR(10)), C.PROJE_KODU, C.SUBE_KODU, 'YONETICI', C.TARIH
    FROM #CIFT C CROSS JOIN (SELECT 1 N UNION ALL SELECT 2) T
    WHERE C.TARIH <= @SON
    DROP TABLE #CIFT

    -- One stock voucher per branch and month: entries into the goods account of their detail code against the
    -- goods-received account (the opening entries against capital), sales out of it into the cost of sales, all
    -- at the stock's purchase price. Every entry of a stock costs that price, so each costing method values the
    -- stock left at the end of the year as the goods account holds it.
    CREATE TABLE #STOKFIS (SUBE_KODU SMALLINT NOT NULL, AY SMALLINT NOT NULL, HESAP VARCHAR(35) NOT NULL,
                           KARSI VARCHAR(35) NOT NULL, GC CHAR(1) NOT NULL, TUTAR DECIMAL(28,8) NOT NULL,
                           SIRA INT NOT NULL DEFAULT 0)
    INSERT INTO #STOKFIS (SUBE_KODU, AY, HESAP, KARSI, GC, TUTAR)
    SELECT H.SUBE_KODU, MONTH(H.STHAR_TARIH), D.ALIS_HESABI,
           CASE WHEN H.STHAR_GCKOD = 'C' THEN '621-01-001' WHEN H.STHAR_HTUR = 'A' THEN '500-01-001' ELSE '320-99-001' END,
           H.STHAR_GCKOD, SUM(H.STHAR_GCMIK * ROUND(K.ALIS_FIAT1, 2))
    FROM TBLSTHAR H
    INNER JOIN TBLSTSABIT K ON (K.STOK_KODU = H.STOK_KODU)
    INNER JOIN TBLSTMUHDETAY D ON (D.SUBE_KODU = H.SUBE_KODU AND D.MUH_DETAYKOD = K.MUH_DETAYKODU)
    WHERE H.STHAR_TARIH <= @SON
    GROUP BY H.SUBE_KODU, MONTH(H.STHAR_TARIH), D.ALIS_HESABI, H.STHAR_GCKOD,
             CASE WHEN H.STHAR_GCKOD = 'C' THEN '621-01-001' WHEN H.STHAR_HTUR = 'A' THEN '500-01-001' ELSE '320-99-001' END
    UPDATE #STOKFIS
    SET SIRA = (SELECT COUNT(*) FROM #STOKFIS F
                WHERE F.SUBE_KODU = #STOKFIS.SUBE_KODU AND F.AY = #STOKFIS.AY
                  AND (F.HESAP + F.KARSI + F.GC) <= (#STOKFIS.HESAP + #STOKFIS.KARSI + #STOKFIS.GC))
    INSERT INTO TBLMUHMAS (AY_KODU, MAS_FISNO, MASACIK1, FISTIP, SUBE_KODU, KAYITYAPANKUL, KAYITTARIHI)
    SELECT AY, '9' + RIGHT('0000' + CAST(SUBE_KODU AS VARCHAR(4)), 4) + RIGHT('0000000000' + CAST(AY AS VARCHAR(10)), 10),
           'Stok hareketleri', 'M', SUBE_KODU, 'YONETICI', DATEADD(DAY, -1, DATEADD(MONTH, AY, @BAS))
    FROM #STOKFIS GROUP BY SUBE_KODU, AY
    INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, ACIKLAMA, TUTAR, SUBE_KODU, KAYITYAPANKUL, KAYITTARIHI)
    SELECT S.AY, '9' + RIGHT('0000' + CAST(S.SUBE_KODU AS VARCHAR(4)), 4) + RIGHT('0000000000' + CAST(S.AY AS VARCHAR(10)), 10),
           2 * S.SIRA - 2 + T.N, CASE WHEN (T.N = 1 AND S.GC = 'G') OR (T.N = 2 AND S.GC = 'C') THEN S.HESAP ELSE S.KARSI END,
           DATEADD(DAY, -1, DATEADD(MONTH, S.AY, @BAS)), CAST(T.N AS VARCHAR(1)),
           CASE WHEN S.GC = 'G' THEN 'Stok girişleri' ELSE 'Satılan malların maliyeti' END, S.TUTAR, S.SUBE_KODU,
           'YONETICI', DATEADD(DAY, -1, DATEADD(MONTH, S.AY, @BAS))
    FROM #STOKFIS S CROSS JOIN (SELECT 1 N UNION ALL SELECT 2) T
    DROP TABLE #STOKFIS
END
GO
