;Name	Date	Rating	Lot	Club	Title
; One player a line, the fields separated by tabs; everything after a ";" is ignored.
; Only the name is needed: no date, rating 0, the first free lot, no club and no title.
Berta Brown	1988-04-12	1950		Riverside	WFM
Carlos Cruz	1995-09-30	1875		Riverside	
Dana Dvořák		1720		Old Town	
Emil Eriksen	2002-01-17	1640		Old Town	
Fiona Fox	1979-11-05	2040		Castle Chess Club	FM
Gustav Green	2008-06-21			Castle Chess Club	
