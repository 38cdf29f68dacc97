;Name	Date	Rating	Lot	Club	Title
Černý, Martin	1972-07-07	2541	1	TJ Slavoj Brno	GM
Dvořák, Petr	1985-11-23	2455	2	ŠK Lokomotiva Brno	IM
Nováková, Jana	1990-05-01	2310	3	ŠK Lokomotiva Brno	WIM
Marek, Jiří	1965-01-15	2268	4		FM
Pokorná, Lucie	2001-06-18	2205	5	Sokol Ivančice	WGM
Kučera, Eva	1999-12-31	2105	6	Sokol Ivančice	WFM
Horák, Tomáš	1980-02-02	2050	7	Duras Brno	
Šimek, Vojtěch	1958-08-20	1980	13	Duras Brno	
Veselý, Ondřej	1994-09-09	1890	8	TJ Slavoj Brno	
Procházka, Jan	2008-02-29	1745	9	Duras Brno	
Svobodová, Klára	2010-04-12	1610	10	Sokol Ivančice	
Němec, Filip		1500	11		
Růžička, Adam	2012-10-03	0	12	ŠK Lokomotiva Brno	
