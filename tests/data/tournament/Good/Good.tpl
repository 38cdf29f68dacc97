;Name	Date	Rating	Lot	Club	Title
Nováková, Jana	1990-05-01	2310	1	ŠK Lokomotiva	WIM
Dvořák, Petr	1985-11-23	2455	2	TJ Slavoj	IM
Horák, Tomáš		1980	3		
Svoboda, Karel	2008-02-29	0	4	ŠK Lokomotiva	
Černý, Martin	1972-07-07	2540	5	TJ Slavoj	GM
Kučera, Eva	1999-12-31	2105	6	Sokol Ivančice	WFM
Marek, Jiří	1965-01-15	2220	7		FM
Pokorná, Lucie	2001-06-18	2150	8	Sokol Ivančice	WGM
Veselý, Ondřej	1994-09-09	1890	9	TJ Slavoj	
O'Brien & <Sons> "Ltd"	1978-03-03	1750	10	A&B <Club>	
