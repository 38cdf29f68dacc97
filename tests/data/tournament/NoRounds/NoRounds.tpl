;Name	Date	Rating	Lot	Club	Title
Alone		1500	1		
