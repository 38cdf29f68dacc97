;Name	Date	Rating	Lot	Club	Title
