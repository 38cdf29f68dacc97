;Name	Date	Rating	Lot	Club	Title
First		2000	1		
Second		1800	-3		
Third		1900	3		
