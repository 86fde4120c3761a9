-- Views that programs read by name: movements with their cost, the bank accounts as the lookups show them
-- and the chart of accounts with its month totals.

-- Stock movements with the unit cost and amount at which each one is valued.
CREATE VIEW STHAREKMALIYET AS
    SELECT H.*,
           CASE WHEN H.STHAR_HTUR = 'L' OR H.STHAR_HTUR = 'M' THEN H.STHAR_IAF ELSE H.STHAR_NF END MALIYET_FIYATI,
           CASE WHEN H.STHAR_HTUR = 'E' THEN H.STHAR_NF
                WHEN H.STHAR_HTUR = 'L' OR H.STHAR_HTUR = 'M' THEN H.STHAR_GCMIK * H.STHAR_IAF
                ELSE H.STHAR_GCMIK * H.STHAR_NF END MALIYET_TUTARI
    FROM TBLSTHAR H
GO

-- Bank accounts with the names of their bank and bank branch, as lookups and lists show them.
CREATE VIEW BNKHESSABITOTR AS
    SELECT H.VRNHESKODU, B.BANKAISMI VRNBANKAISMI, S.BNKSUBEISMI VRNSUBEISMI, H.BANKAKODU, H.BNKSUBEKODU,
           H.BANKAHESNO, H.IBANNO, H.HESAPISMI, H.HESAPTIPI, H.DOVIZTIPI, H.VRNMUHKODU, H.HESBORCTOP, H.HESALACTOP,
           H.HESBORCTOPDOV, H.HESALACTOPDOV, H.DURUMACIK, H.KILIT, H.SUBE_KODU
    FROM TBLBNKHESSABIT H
    LEFT OUTER JOIN TBLBNKSABIT B ON (B.VRNBANKAKODU = H.BANKAKODU)
    LEFT OUTER JOIN TBLBNKSUBESABIT S ON (S.VRNBANKAKODU = H.BANKAKODU AND S.VRNSUBEKODU = H.BNKSUBEKODU)
GO

-- The chart of accounts with its month totals over all branches.
CREATE VIEW MUPLANSUBETOPLAM AS
    SELECT M.HESAP_KODU, M.HS_ADI, M.AGM, M.CALIS_BAG, M.HESAPTIPI,
           ISNULL(SUM(S.BOAY_TUT1), 0) BOAY_TUT1,
           ISNULL(SUM(S.BOAY_TUT2), 0) BOAY_TUT2,
           ISNULL(SUM(S.BOAY_TUT3), 0) BOAY_TUT3,
           ISNULL(SUM(S.BOAY_TUT4), 0) BOAY_TUT4,
           ISNULL(SUM(S.BOAY_TUT5), 0) BOAY_TUT5,
           ISNULL(SUM(S.BOAY_TUT6), 0) BOAY_TUT6,
           ISNULL(SUM(S.BOAY_TUT7), 0) BOAY_TUT7,
           ISNULL(SUM(S.BOAY_TUT8), 0) BOAY_TUT8,
           ISNULL(SUM(S.BOAY_TUT9), 0) BOAY_TUT9,
           ISNULL(SUM(S.BOAY_TUT10), 0) BOAY_TUT10,
           ISNULL(SUM(S.BOAY_TUT11), 0) BOAY_TUT11,
           ISNULL(SUM(S.BOAY_TUT12), 0) BOAY_TUT12,
           ISNULL(SUM(S.ALAY_TUT1), 0) ALAY_TUT1,
           ISNULL(SUM(S.ALAY_TUT2), 0) ALAY_TUT2,
           ISNULL(SUM(S.ALAY_TUT3), 0) ALAY_TUT3,
           ISNULL(SUM(S.ALAY_TUT4), 0) ALAY_TUT4,
           ISNULL(SUM(S.ALAY_TUT5), 0) ALAY_TUT5,
           ISNULL(SUM(S.ALAY_TUT6), 0) ALAY_TUT6,
           ISNULL(SUM(S.ALAY_TUT7), 0) ALAY_TUT7,
           ISNULL(SUM(S.ALAY_TUT8), 0) ALAY_TUT8,
           ISNULL(SUM(S.ALAY_TUT9), 0) ALAY_TUT9,
           ISNULL(SUM(S.ALAY_TUT10), 0) ALAY_TUT10,
           ISNULL(SUM(S.ALAY_TUT11), 0) ALAY_TUT11,
           ISNULL(SUM(S.ALAY_TUT12), 0) ALAY_TUT12,
           ISNULL(SUM(S.BOAY_MIK1), 0) BOAY_MIK1,
           ISNULL(SUM(S.BOAY_MIK2), 0) BOAY_MIK2,
           ISNULL(SUM(S.BOAY_MIK3), 0) BOAY_MIK3,
           ISNULL(SUM(S.BOAY_MIK4), 0) BOAY_MIK4,
           ISNULL(SUM(S.BOAY_MIK5), 0) BOAY_MIK5,
           ISNULL(SUM(S.BOAY_MIK6), 0) BOAY_MIK6,
           ISNULL(SUM(S.BOAY_MIK7), 0) BOAY_MIK7,
           ISNULL(SUM(S.BOAY_MIK8), 0) BOAY_MIK8,
           ISNULL(SUM(S.BOAY_MIK9), 0) BOAY_MIK9,
           ISNULL(SUM(S.BOAY_MIK10), 0) BOAY_MIK10,
           ISNULL(SUM(S.BOAY_MIK11), 0) BOAY_MIK11,
           ISNULL(SUM(S.BOAY_MIK12), 0) BOAY_MIK12,
           ISNULL(SUM(S.ALAY_MIK1), 0) ALAY_MIK1,
           ISNULL(SUM(S.ALAY_MIK2), 0) ALAY_MIK2,
           ISNULL(SUM(S.ALAY_MIK3), 0) ALAY_MIK3,
           ISNULL(SUM(S.ALAY_MIK4), 0) ALAY_MIK4,
           ISNULL(SUM(S.ALAY_MIK5), 0) ALAY_MIK5,
           ISNULL(SUM(S.ALAY_MIK6), 0) ALAY_MIK6,
           ISNULL(SUM(S.ALAY_MIK7), 0) ALAY_MIK7,
           ISNULL(SUM(S.ALAY_MIK8), 0) ALAY_MIK8,
           ISNULL(SUM(S.ALAY_MIK9), 0) ALAY_MIK9,
           ISNULL(SUM(S.ALAY_MIK10), 0) ALAY_MIK10,
           ISNULL(SUM(S.ALAY_MIK11), 0) ALAY_MIK11,
           ISNULL(SUM(S.ALAY_MIK12), 0) ALAY_MIK12
    FROM TBLMUPLAN M
    LEFT OUTER JOIN TBLMUPLANSUBE S ON (S.HESAP_KODU = M.HESAP_KODU)
    GROUP BY M.HESAP_KODU, M.HS_ADI, M.AGM, M.CALIS_BAG, M.HESAPTIPI
GO

-- The chart of accounts with its month totals, one row per account and branch that has lines.
CREATE VIEW MUPLANSUBEOTR AS
    SELECT M.HESAP_KODU, M.HS_ADI, M.AGM, M.CALIS_BAG, M.HESAPTIPI, S.SUBE_KODU,
           S.BOAY_TUT1,
           S.BOAY_TUT2,
           S.BOAY_TUT3,
           S.BOAY_TUT4,
           S.BOAY_TUT5,
           S.BOAY_TUT6,
           S.BOAY_TUT7,
           S.BOAY_TUT8,
           S.BOAY_TUT9,
           S.BOAY_TUT10,
           S.BOAY_TUT11,
           S.BOAY_TUT12,
           S.ALAY_TUT1,
           S.ALAY_TUT2,
           S.ALAY_TUT3,
           S.ALAY_TUT4,
           S.ALAY_TUT5,
           S.ALAY_TUT6,
           S.ALAY_TUT7,
           S.ALAY_TUT8,
           S.ALAY_TUT9,
           S.ALAY_TUT10,
           S.ALAY_TUT11,
           S.ALAY_TUT12,
           S.BOAY_MIK1,
           S.BOAY_MIK2,
           S.BOAY_MIK3,
           S.BOAY_MIK4,
           S.BOAY_MIK5,
           S.BOAY_MIK6,
           S.BOAY_MIK7,
           S.BOAY_MIK8,
           S.BOAY_MIK9,
           S.BOAY_MIK10,
           S.BOAY_MIK11,
           S.BOAY_MIK12,
           S.ALAY_MIK1,
           S.ALAY_MIK2,
           S.ALAY_MIK3,
           S.ALAY_MIK4,
           S.ALAY_MIK5,
           S.ALAY_MIK6,
           S.ALAY_MIK7,
           S.ALAY_MIK8,
           S.ALAY_MIK9,
           S.ALAY_MIK10,
           S.ALAY_MIK11,
           S.ALAY_MIK12
    FROM TBLMUPLAN M
    INNER JOIN TBLMUPLANSUBE S ON (S.HESAP_KODU = M.HESAP_KODU)
GO

-- The stock card as documents read it: the card, its extras and the two further units the extras name.
CREATE VIEW FATURASTSABIT AS
    SELECT S.*, E.TUR, E.B_YEDEK1, E.F_YEDEK1, E.KULL1S, E.KULL2S, E.KULL3S, E.KULL4S, E.KULL5S, E.KULL6S, E.KULL7S,
           E.KULL8S, E.I_YEDEK1, E.L_YEDEK1, IBR.OLCUBIRIMI IBR_OLCUBIRIMI, IBR.PAY IBR_PAY, IBR.PAYDA IBR_PAYDA,
           LBR.OLCUBIRIMI LBR_OLCUBIRIMI, LBR.PAY LBR_PAY, LBR.PAYDA LBR_PAYDA
    FROM TBLSTSABIT S
    LEFT OUTER JOIN TBLSTSABITEK E ON (E.STOK_KODU = S.STOK_KODU)
    LEFT OUTER JOIN TBLSTBIRIM IBR ON (IBR.INCKEYNO = E.I_YEDEK1)
    LEFT OUTER JOIN TBLSTBIRIM LBR ON (LBR.INCKEYNO = E.L_YEDEK1)
GO

-- The customer cards as documents read them (the price lookup reads their price groups here when told to), the
-- delivery customers, and the registered e-invoice users as the delivery customers' list.
CREATE VIEW CASABITTEK AS
    SELECT C.* FROM TBLCASABIT C
GO
CREATE VIEW CASABITTESLIM AS
    SELECT C.* FROM TBLCASABIT C
GO
CREATE VIEW EFATTESCARIEKR AS
    SELECT E.* FROM TBLEFATCARIEKR E
GO
