;Name	Date	Rating	Lot	Club	Title
Eva Epsilon	1975-07-07	2250		West	gm
Fred Zeta
