;Name	Date	Rating	Lot
Good One		1500	1
Bad Rating		abc+	2
